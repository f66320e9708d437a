// SPDX-License-Identifier: Apache-2.0
// What the command line must never do: cut a report short, read without bound, subtract the
// tokens of an edited essay, or exit 0 when its work was not done (a skipped group, a read-only
// database, a full disk, a database deleted while it ran), and the project file's limits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cli_project.h"
#include "cli/exit_codes.h"
#include "cli/session.h"

namespace {

using clitest::CliProject;
using clitest::CliResult;
using clitest::Has;
using clitest::RunCli;
using clitest::RunCliVia;
namespace fs = std::filesystem;

// A mount namespace of the test's own, where the test may mount without changing the machine;
// false where the system does not allow one.
bool CanMount() {
    return std::system("unshare -rm true >/dev/null 2>&1") == 0;
}

// Runs the command line in a mount namespace after `prepare` (a shell script run there first;
// "$D" is the project folder).
CliResult RunInNamespace(const std::string& dir, const std::string& prepare,
                         const std::vector<std::string>& args) {
    return RunCliVia({"unshare", "-rm", "sh", "-c",
                      "D=\"${1%/}\"; shift; " + prepare + " && exec \"$@\"", "sh", dir},
                     args);
}

class CliReliability : public CliProject {
  protected:
    std::string Stats() { return RunCli({"stats", project_}).out; }
    // The report's counts without its time stamp line.
    std::string Counts() {
        const std::string stats = Stats();
        return stats.substr(stats.find('\n'));
    }
};

TEST_F(CliReliability, LongEssayGetsItsWholeReport) {
    NewAndTrain();
    std::string essay;
    while (essay.size() < 100000) essay += "the garden roses need water and compost every week\n";
    testsupport::WriteFile(dir_ + "long.txt", essay);
    const CliResult result = RunCli({"score", project_, "one", dir_ + "long.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Has(result.out, "Therefore, I")) << result.out.substr(0, 300);
    EXPECT_GT(result.out.size(), essay.size());  // the essay itself closes the report
}

TEST_F(CliReliability, EssaysAreReadOnlyFromRegularFilesWithinTheLimit) {
    NewAndTrain();
    const std::string fifo = dir_ + "essay.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& source : {std::string("/dev/zero"), fifo, dir_}) {
        const CliResult result = RunCli({"score", project_, "one", source});
        EXPECT_EQ(result.status, 1) << source;
        EXPECT_EQ(result.err,
                  "tavolin-cli: cannot read the essay " + source + ": not a regular file\n");
    }
    // Standard input that never ends stops at the default limit of 64 MiB.
    const CliResult zeros =
        RunCliVia({"sh", "-c", "exec \"$0\" \"$@\" </dev/zero"}, {"score", project_, "one", "-"});
    EXPECT_EQ(zeros.status, 1);
    EXPECT_EQ(
        zeros.err,
        "tavolin-cli: cannot read the essay -: larger than the essay limit of 67108864 bytes\n");

    setenv("TAVOLIN_ESSAY_LIMIT", "1000", 1);
    const CliResult endless =
        RunCliVia({"sh", "-c", "exec \"$0\" \"$@\" </dev/zero"}, {"score", project_, "one", "-"});
    testsupport::WriteFile(dir_ + "big.txt", std::string(1001, 'a'));
    const CliResult big = RunCli({"score", project_, "one", dir_ + "big.txt"});
    testsupport::WriteFile(dir_ + "corpus/train/1-garden/big.txt", std::string(1001, 'a'));
    const CliResult train = RunCli({"train", project_, "words"});
    testsupport::WriteFile(dir_ + "corpus/trial/1-garden/big.txt", std::string(1001, 'a'));
    const CliResult trial = RunCli({"score", project_, "trial"});
    unsetenv("TAVOLIN_ESSAY_LIMIT");
    const std::string tooLarge = ": larger than the essay limit of 1000 bytes\n";
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "tavolin-cli: cannot read the essay -" + tooLarge);
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, "tavolin-cli: cannot read the essay " + dir_ + "big.txt" + tooLarge);
    EXPECT_EQ(train.status, 1);
    EXPECT_TRUE(Has(train.out, "Not read (larger than the essay limit of 1000 bytes): " + dir_ +
                                   "corpus/train/1-garden/big.txt"))
        << train.out;
    EXPECT_EQ(trial.status, 1);
    EXPECT_TRUE(Has(trial.out, "Could not read 1 essay files; they were not scored:\n   " + dir_ +
                                   "corpus/trial/1-garden/big.txt"))
        << trial.out;
}

TEST_F(CliReliability, AnEditedEssayIsNotUntrained) {
    NewAndTrain();
    const std::string before = Counts();
    const std::string essay = dir_ + "corpus/train/1-garden/g01.txt";
    testsupport::WriteFile(essay, testsupport::ReadFile(essay) + " and a new sentence");
    const CliResult result = RunCli({"untrain", project_, essay});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Has(result.out, "Not removed (changed since it was trained): " + essay))
        << result.out;
    EXPECT_EQ(Counts(), before);
    // Unchanged essays still go.
    const CliResult other = RunCli({"untrain", project_, dir_ + "corpus/train/1-garden/g02.txt"});
    EXPECT_EQ(other.status, 0) << other.out << other.err;
    EXPECT_NE(Counts(), before);
}

// Exit status 1 for everything that was not done, each told on the way.
TEST_F(CliReliability, WorkNotDoneExitsOne) {
    ASSERT_EQ(New().status, 0);
    fs::rename(dir_ + "corpus/train", dir_ + "corpus/gone");
    const CliResult skipped = RunCli({"train", project_, "words"});
    EXPECT_EQ(skipped.status, 1);
    EXPECT_TRUE(Has(skipped.err, "Training group 1 words skipped")) << skipped.err;
    fs::rename(dir_ + "corpus/gone", dir_ + "corpus/train");
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);

    if (!CanMount()) GTEST_SKIP() << "no mount namespace here for the read-only and full disks";
    const std::string before = Counts();
    // The database file alone is read-only; its folder takes the write-ahead log as usual.
    const std::string readOnly =
        "mount --bind \"$D/essays.db\" \"$D/essays.db\" && "
        "mount -o remount,bind,ro \"$D/essays.db\"";
    testsupport::WriteFile(dir_ + "corpus/train/1-garden/g09.txt", "fresh essay about tulips");
    const CliResult train = RunInNamespace(dir_, readOnly, {"train", project_, "words"});
    EXPECT_EQ(train.status, 1) << train.out << train.err;
    EXPECT_TRUE(Has(train.out, "did not store the changes ([SQLite]attempt to write a readonly"))
        << train.out << train.err;
    const CliResult erase = RunInNamespace(dir_, readOnly, {"erase", project_, "--yes"});
    EXPECT_EQ(erase.status, 1) << erase.out << erase.err;
    const CliResult untrain = RunInNamespace(
        dir_, readOnly, {"untrain", project_, dir_ + "corpus/train/1-garden/g01.txt"});
    EXPECT_EQ(untrain.status, 1) << untrain.out << untrain.err;
    EXPECT_EQ(Counts(), before);

    // A disk with a little room left: the database grows past it while training.
    for (int i = 0; i < 40; ++i) {
        std::string text;
        for (int w = 0; w < 400; ++w)
            text += "w" + std::to_string(i) + "x" + std::to_string(w) + " ";
        testsupport::WriteFile(dir_ + "corpus/train/2-computer/many" + std::to_string(i) + ".txt",
                               text);
    }
    const std::string full =
        "cp -a \"$D\" \"$D.keep\" && mount -t tmpfs -o size=4m tmpfs \"$D\" && "
        "cp -a \"$D.keep/.\" \"$D/\" && rm -rf \"$D.keep\" && "
        "(dd if=/dev/zero of=\"$D/filler\" bs=4k 2>/dev/null; true) && "
        "truncate -s -300K \"$D/filler\"";
    const CliResult diskFull = RunInNamespace(dir_, full, {"train", project_, "words"});
    EXPECT_EQ(diskFull.status, 1) << diskFull.out << diskFull.err;
    EXPECT_TRUE(Has(diskFull.out, "did not store the changes ([SQLite]database or disk is full)"))
        << diskFull.out << diskFull.err;
}

// The database file deleted under a running command: what it wrote went into the deleted file.
TEST_F(CliReliability, DatabaseDeletedDuringTheRunExitsOne) {
    NewAndTrain();
    testing::internal::CaptureStderr();
    int status = 0;
    {
        cli::Session session(false);
        ASSERT_EQ(session.Open(project_), cli::kExitOk);
        EXPECT_EQ(session.Finish(cli::kExitOk), cli::kExitOk);
        fs::remove(dir_ + "essays.db");
        status = session.Finish(cli::kExitOk);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, cli::kExitUserMustAct);
    EXPECT_EQ(err, "tavolin-cli: the database " + dir_ +
                       "essays.db was deleted or replaced while this command ran: what it wrote "
                       "is lost\n");
}

TEST_F(CliReliability, NewRefusesFoldersAProjectFileCannotHold) {
    for (const std::string bad : {"a=b", "line\nbreak"}) {
        const std::string folder = dir_ + bad;
        const CliResult result = RunCli({"new", project_, "--groups", "2", "--train",
                                         folder + "," + dir_ + "t2", "--trial", "c,d"});
        EXPECT_EQ(result.status, cli::kExitUsage) << bad;
        EXPECT_TRUE(
            Has(result.err, "the folder '" + folder + "/' cannot be stored in a project file"))
            << result.err;
        EXPECT_FALSE(fs::exists(project_));
        EXPECT_FALSE(fs::exists(folder));
    }
    const CliResult root = RunCli(
        {"new", dir_ + "x=y/essays.tvl", "--groups", "2", "--train", "a,b", "--trial", "c,d"});
    EXPECT_EQ(root.status, cli::kExitUsage);
    EXPECT_TRUE(Has(root.err, "the folder '" + dir_ + "x=y/'")) << root.err;
}

}  // namespace

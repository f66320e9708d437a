// SPDX-License-Identifier: Apache-2.0
// The user's list of data sources keeps every other entry whatever registers a project's data
// source at the same time, whenever the registering program is killed and when the disk is
// full; a registration that did not take is a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::CliResult;
using clitest::Has;
using clitest::RunCli;
using clitest::RunCliVia;
namespace fs = std::filesystem;

// Ten data sources of the user's own, one with a password, in the list's usual form.
std::string OthersList() {
    std::string list = "; the user's own data sources\n";
    for (int i = 0; i < 10; ++i) {
        list += "[mine" + std::to_string(i) + "]\nDriver = SQLite3\nDatabase = /srv/db" +
                std::to_string(i) + ".db\n";
        if (i == 3) list += "Password = s3cret\n";
        list += "\n";
    }
    return list;
}

class CliSources : public CliProject {
  protected:
    void SetUp() override {
        CliProject::SetUp();
        list_ = std::getenv("ODBCINI");
        saved_ = testsupport::ReadFile(list_);
        testsupport::WriteFile(list_, OthersList());
        ::chmod(list_.c_str(), 0600);
    }
    void TearDown() override {
        testsupport::WriteFile(list_, saved_);
        CliProject::TearDown();
    }
    // Every other entry, line for line, and `names` once each.
    void ExpectListHolds(const std::vector<std::string>& names, const std::string& what) {
        const std::string list = testsupport::ReadFile(list_);
        EXPECT_TRUE(Has(list, OthersList().substr(0, OthersList().size() - 1))) << what << ":\n"
                                                                                << list;
        for (const std::string& name : names) {
            const std::string head = "[" + name + "]\n";
            const size_t at = list.find(head);
            EXPECT_NE(at, std::string::npos) << what << ": " << name << "\n" << list;
            EXPECT_EQ(list.find(head, at + 1), std::string::npos) << what << ": " << name;
        }
    }
    // `n` projects made at once, each in a folder of its own.
    void NewAtOnce(int n, const std::string& round) {
        const std::string c = dir_ + "corpus/";
        // Each `new` runs in the background; the loop waits for them all.
        const std::string script = "for i in $(seq " + std::to_string(n) + "); do (\"$0\" new \"" +
                                   dir_ + round + "$i/p" + round + "x$i.tvl\" --groups 2 --train " +
                                   c + "train/1-garden," + c + "train/2-computer --trial " + c +
                                   "trial/1-garden," + c + "trial/2-computer --new " + c +
                                   "new >/dev/null 2>&1 || echo failed $i) & done; wait";
        for (int i = 1; i <= n; ++i) fs::create_directories(dir_ + round + std::to_string(i));
        const CliResult run = RunCliVia({"sh", "-c", script}, {});
        EXPECT_EQ(run.out, "") << round;
        std::vector<std::string> names;
        for (int i = 1; i <= n; ++i) names.push_back("p" + round + "x" + std::to_string(i));
        ExpectListHolds(names, round);
    }

    std::string list_;
    std::string saved_;
};

TEST_F(CliSources, ProjectsMadeAtOnceKeepEveryOtherDataSource) {
    for (int round = 0; round < 3; ++round) NewAtOnce(2, "two" + std::to_string(round));
    NewAtOnce(8, "eight");
    // The list stays private: it may hold passwords.
    struct stat st {};
    ASSERT_EQ(::stat(list_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A relink killed at each moment of writing the list leaves the old list or the new one, and
// the next run cleans what the killed one left.
TEST_F(CliSources, ARelinkKilledWhileWritingTheListLosesNoEntry) {
    ASSERT_EQ(New().status, 0);
    const std::string moved = dir_ + "moved/";
    fs::create_directories(moved);
    fs::rename(project_, moved + "essays.tvl");
    fs::rename(dir_ + "essays.db", moved + "essays.db");
    for (const char* moment : {"source-list-written", "source-list-renamed"}) {
        setenv("TAVOLIN_KILL_AT", moment, 1);
        const CliResult killed = RunCli({"relink", moved + "essays.tvl", "--yes"});
        unsetenv("TAVOLIN_KILL_AT");
        EXPECT_EQ(killed.status, -1) << moment << killed.out << killed.err;
        ExpectListHolds({"essays"}, moment);
    }
    const CliResult relink = RunCli({"relink", moved + "essays.tvl", "--yes"});
    EXPECT_EQ(relink.status, 0) << relink.out << relink.err;
    ExpectListHolds({"essays"}, "after the relink");
    EXPECT_TRUE(Has(testsupport::ReadFile(list_), "Database=" + moved + "essays.db\n"));
    for (const auto& entry : fs::directory_iterator(fs::path(list_).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tavolin-new-"), std::string::npos)
            << entry.path();
    }
}

// With no room for the new list, `new` fails and says why; the list is as it was.
TEST_F(CliSources, AFullDiskFailsTheRegistrationAndKeepsTheList) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace";
    const std::string folder = fs::path(list_).parent_path().string();
    const std::string c = dir_ + "corpus/";
    // A tmpfs over the list's folder, holding its files and filled to the last block.
    const std::string prepare =
        "F=\"$1\"; shift; cp -a \"$F\" \"$F.keep\" && mount -t tmpfs -o size=1m tmpfs \"$F\" && "
        "cp -a \"$F.keep/.\" \"$F/\" && rm -rf \"$F.keep\" && "
        "(dd if=/dev/zero of=\"$F/filler\" bs=4k 2>/dev/null; true)";
    const CliResult full =
        RunCliVia({"unshare", "-rm", "sh", "-c", prepare + " && exec \"$@\"", "sh", folder},
                  {"new", project_, "--groups", "2", "--train",
                   c + "train/1-garden," + c + "train/2-computer", "--trial",
                   c + "trial/1-garden," + c + "trial/2-computer", "--new", c + "new"});
    EXPECT_EQ(full.status, 1) << full.out << full.err;
    EXPECT_TRUE(Has(full.err, "No space left on device")) << full.out << full.err;
    EXPECT_FALSE(Has(full.out, "created")) << full.out;
    EXPECT_EQ(testsupport::ReadFile(list_), OthersList());
    EXPECT_FALSE(fs::exists(project_));
}

}  // namespace

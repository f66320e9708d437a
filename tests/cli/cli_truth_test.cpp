// SPDX-License-Identifier: Apache-2.0
// Every command's message and exit status say what happened: a statement that found nothing to
// change is no failure, a folder without essays is no success, a project file reaches only its
// own database, untraining counts what it took out, scoring logs read back whole and within a
// bound, and Ctrl-C or SIGTERM leave neither scratch folders nor half-written logs behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <odelix.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::CliResult;
using clitest::Has;
using clitest::RunCli;
using clitest::RunCliVia;
namespace fs = std::filesystem;

// Runs statements on a SQLite file through the driver, as a damaged or foreign file would be
// made outside the program.
// (The library starts on the first open; a process shuts it down only once, at its end.)
void RunSql(const std::string& dbFile, const std::vector<std::string>& statements) {
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(1, "DRIVER=SQLite3;Database=" + dbFile, prompt), 1);
    for (const std::string& sql : statements) EXPECT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql;
    SQL_CloseDatabase(1);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().string());
    return names;
}

class CliTruth : public CliProject {
  protected:
    // The stats report without its time stamp line.
    std::string Counts(const std::string& project) {
        const std::string stats = RunCli({"stats", project}).out;
        return stats.substr(stats.find('\n'));
    }
    std::string Counts() { return Counts(project_); }
};

TEST_F(CliTruth, NothingToDeleteIsNoFailure) {
    NewAndTrain();
    struct Case {
        std::vector<std::string> args;
    };
    // Purging phrases and arguments of a words-only project deletes nothing at all.
    const Case cases[] = {
        {{"purge", project_, "words", "--yes"}},
        {{"purge", project_, "phrases", "--yes"}},
        {{"purge", project_, "arguments", "--yes"}},
        {{"erase", project_, "--yes"}},
    };
    for (const Case& c : cases) {
        const CliResult first = RunCli(c.args);
        EXPECT_EQ(first.status, 0) << c.args[0] << " " << c.args[2] << first.err;
        const std::string once = Counts();
        const CliResult second = RunCli(c.args);
        EXPECT_EQ(second.status, 0) << c.args[0] << " " << c.args[2] << second.err;
        EXPECT_FALSE(Has(second.err, "refused")) << second.err;
        EXPECT_EQ(Counts(), once);
    }
}

TEST_F(CliTruth, AFolderWithoutEssaysIsNoSuccess) {
    NewAndTrain();
    // A trial folder gone: its row stays empty, the report says which folder, status 1.
    fs::remove_all(dir_ + "corpus/trial/2-computer");
    const CliResult trial = RunCli({"score", project_, "trial"});
    EXPECT_EQ(trial.status, 1);
    EXPECT_TRUE(Has(trial.out, "The trial folder of group 2 " + dir_ +
                                   "corpus/trial/2-computer/ cannot be read: No such file or "
                                   "directory; its essays were not scored."))
        << trial.out;
    EXPECT_TRUE(Has(trial.out, "Accuracy")) << trial.out;

    // No folder of new essays: said, and no log written.
    const std::string project = dir_ + "nonew.tvl";
    const std::string c = dir_ + "corpus/";
    ASSERT_EQ(RunCli({"new", project, "--groups", "2", "--train",
                      c + "train/1-garden," + c + "train/2-computer", "--trial",
                      c + "trial/1-garden," + c + "trial/1-garden"})
                  .status,
              0);
    ASSERT_EQ(RunCli({"train", project, "words"}).status, 0);
    const CliResult fresh = RunCli({"score", project, "new"});
    EXPECT_EQ(fresh.status, 1);
    EXPECT_TRUE(Has(fresh.err, "No folder of new essays is set for this project")) << fresh.err;
    EXPECT_FALSE(fs::exists(dir_ + "nonewnew.csv"));

    // A mistyped training folder is refused, not made; --create-folders makes it, and training
    // from it then says that it holds no essay.
    const std::string typo = dir_ + "typo.tvl";
    const std::vector<std::string> args = {
        "new",      typo,
        "--groups", "2",
        "--train",  c + "train/1-gardn," + c + "train/2-computer",
        "--trial",  c + "trial/1-garden," + c + "trial/2-computer"};
    const CliResult refused = RunCli(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Has(refused.err, "no such folder: " + c + "train/1-gardn/")) << refused.err;
    EXPECT_FALSE(fs::exists(c + "train/1-gardn"));
    EXPECT_FALSE(fs::exists(typo));
    std::vector<std::string> create = args;
    create.push_back("--create-folders");
    ASSERT_EQ(RunCli(create).status, 0);
    EXPECT_TRUE(fs::is_directory(c + "train/1-gardn"));
    const CliResult train = RunCli({"train", typo, "words"});
    EXPECT_EQ(train.status, 1);
    EXPECT_TRUE(Has(train.err, "the training folder " + c + "train/1-gardn/ holds no essay"))
        << train.err;
}

// A project file is outside input: whatever its short name or kind says, it reaches no database
// but the one beside it (or the server data source it names).
TEST_F(CliTruth, AProjectFileOpensNoOtherProjectsDatabase) {
    NewAndTrain();
    const std::string before = Counts();
    const std::string text = testsupport::ReadFile(project_);
    const std::string attacker = dir_ + "attacker/";
    fs::create_directories(attacker);
    // Each case: the short name and kind written into a copy of the project file, a file of
    // that name put beside it.
    struct Case {
        std::string sname, dbprogram;
    };
    const Case cases[] = {{"essays;x", "SQLITE"},     {"essays;x", ""},
                          {"essays}", "SQLITE"},      {"{essays}", "SQLITE"},
                          {"x;DSN=essays", "SQLITE"}, {"essays", ""},
                          {"essays", "POSTGRESQL"}};
    for (const Case& c : cases) {
        std::string crafted = text;
        auto set = [&crafted](const std::string& key, const std::string& value) {
            const size_t at = crafted.find(key + "=");
            crafted.replace(at, crafted.find('\r', at) - at, key + "=" + value);
        };
        set("sname", c.sname);
        set("dbprogram", c.dbprogram);
        set("path2root", attacker);
        testsupport::WriteFile(attacker + "crafted.tvl", crafted);
        testsupport::WriteFile(attacker + c.sname + ".db", "");
        const CliResult erase = RunCli({"erase", attacker + "crafted.tvl", "--yes"});
        EXPECT_EQ(erase.status, 1) << c.sname << "/" << c.dbprogram << ": " << erase.err;
        EXPECT_FALSE(Has(erase.out, "erased")) << erase.out;
        EXPECT_EQ(Counts(), before) << c.sname << "/" << c.dbprogram;
        // The empty file was never opened, so never written.
        EXPECT_EQ(fs::file_size(attacker + c.sname + ".db"), 0u) << c.sname;
        fs::remove(attacker + c.sname + ".db");
    }
}

TEST_F(CliTruth, AMissingTrainsizeRowStopsTrainingAndCountsNothing) {
    ASSERT_EQ(New().status, 0);
    RunSql(dir_ + "essays.db", {"DELETE FROM trainsize"});
    const CliResult train = RunCli({"train", project_, "words"});
    EXPECT_EQ(train.status, 1);
    EXPECT_TRUE(
        Has(train.out, "the database is damaged: its trainsize table holds 0 rows instead of one"))
        << train.out;
    // Nothing counted: a run after the row is back trains every essay.
    RunSql(dir_ + "essays.db", {"INSERT INTO trainsize (g1,g2,g3,g4,g5) VALUES (0,0,0,0,0)"});
    const CliResult again = RunCli({"train", project_, "words"});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_TRUE(Has(again.out, "Training group 1 words 4 files completed")) << again.out;
}

TEST_F(CliTruth, UntrainCountsOnlyWhatItRemoved) {
    NewAndTrain();
    const std::string essay = dir_ + "corpus/train/1-garden/g01.txt";
    const CliResult twice = RunCli({"untrain", project_, essay, essay});
    EXPECT_EQ(twice.status, 0) << twice.err;
    EXPECT_TRUE(Has(twice.out, "\n 1 files removed\n")) << twice.out;
    EXPECT_TRUE(Has(twice.err, "Done removing 1 files.")) << twice.err;

    const std::string edited = dir_ + "corpus/train/1-garden/g02.txt";
    testsupport::WriteFile(edited, testsupport::ReadFile(edited) + " and a new sentence");
    const CliResult changed = RunCli({"untrain", project_, edited});
    EXPECT_EQ(changed.status, 1);
    EXPECT_TRUE(Has(changed.out, "\n 0 files removed\n")) << changed.out;
}

TEST_F(CliTruth, ScoringLogsReadBackWholeAndWithinTheBound) {
    // A file name with a line break and a quote, as the writer quotes it.
    testsupport::WriteFile(dir_ + "corpus/trial/1-garden/line\nbreak \"q\".txt",
                           testsupport::ReadFile(dir_ + "corpus/trial/1-garden/g11.txt"));
    NewAndTrain();
    ASSERT_EQ(RunCli({"score", project_, "trial", "--log"}).status, 0);
    const std::string log = dir_ + "essays.csv";
    const CliResult read = RunCli({"agreement", log});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(Has(read.out, "(5 essays)")) << read.out;
    // The same from standard input, after a byte-order mark.
    const CliResult piped = RunCli({"agreement", "-"}, "\xEF\xBB\xBF" + testsupport::ReadFile(log));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(Has(piped.out, "scoring log from standard input (5 essays)")) << piped.out;

    // An endless stream is refused within the bound, at once.
    const CliResult zeros = RunCli({"agreement", "/dev/zero"});
    EXPECT_EQ(zeros.status, 1);
    EXPECT_EQ(zeros.err,
              "tavolin-cli: /dev/zero: line 1 is longer than any row of a scoring log\n");
    setenv("TAVOLIN_LOG_LIMIT", "2000", 1);
    const CliResult endless = RunCliVia(
        {"sh", "-c", "{ head -n 1 \"$0\"; yes \"$(sed -n 2p \"$0\")\"; } | exec \"$1\" agreement -",
         log},
        {});
    unsetenv("TAVOLIN_LOG_LIMIT");
    EXPECT_EQ(endless.status, 1);
    EXPECT_TRUE(Has(endless.err, "larger than the scoring log limit of 2000 bytes")) << endless.err;
}

// Values a run never writes are refused, naming the line; a row without an observed group is
// left out and counted in a note.
TEST_F(CliTruth, ScoringLogValuesAreChecked) {
    const std::string header =
        "\"file\",\"what\",\"group\",\"pred_grp\",\"prob_1\",\"prob_2\",\"prob_3\",\"prob_4\","
        "\"prob_5\",\"Model\",\"Stemmed\",\"StopWords\",\"CommonWords\",\"Words\",\"Phrases\"\r\n";
    auto row = [](const std::string& observed, const std::string& p1) {
        return "\"a.txt\",\"trial\"," + observed + ",1," + p1 +
               ",.1,0,0,0,\"Multinomial\",0,1,1,1,0\r\n";
    };
    const std::string good = row("1", ".9") + row("2", ".9");
    for (const std::string& bad :
         {row("1", "nan"), row("1", "inf"), row("1", "-3"), row("1", "0x1"), row("1", "1.5"),
          row("-1", ".9"), row("6", ".9")}) {
        testsupport::WriteFile(dir_ + "bad.csv", header + good + bad);
        const CliResult result = RunCli({"agreement", dir_ + "bad.csv"});
        EXPECT_EQ(result.status, 1) << bad;
        EXPECT_EQ(result.err,
                  "tavolin-cli: " + dir_ + "bad.csv, line 4: not a row of a scoring log\n")
            << bad;
    }
    testsupport::WriteFile(dir_ + "zero.csv", header + good + row("0", ".9"));
    const CliResult zero = RunCli({"agreement", dir_ + "zero.csv"});
    EXPECT_EQ(zero.status, 0) << zero.err;
    EXPECT_TRUE(Has(zero.out, "(2 essays)")) << zero.out;
    EXPECT_TRUE(
        Has(zero.out, "   1 row of " + dir_ + "zero.csv without an observed group (0) left out."))
        << zero.out;
    testsupport::WriteFile(dir_ + "empty.csv", header);
    const CliResult empty = RunCli({"agreement", dir_ + "empty.csv"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "tavolin-cli: " + dir_ + "empty.csv holds no scored essay\n");
}

// A real tavolin-cli, a real signal: the open batch rolls back, scratch folders and the
// unfinished log go, and the status is 128 + the signal.
class CliInterrupt : public CliTruth {
  protected:
    // Enough essays that the run is still busy when the signal comes.
    void BigProject(int essays = 300) {
        std::mt19937 random(7);
        for (int g = 1; g <= 2; ++g) {
            for (const char* part : {"train", "trial"}) {
                const std::string folder = dir_ + "big/" + part + std::to_string(g) + "/";
                fs::create_directories(folder);
                for (int i = 0; i < essays; ++i) {
                    std::string text;
                    for (int w = 0; w < 250; ++w)
                        text += "w" + std::to_string(g * 1000 + random() % 1500) + " ";
                    testsupport::WriteFile(folder + "e" + std::to_string(i) + ".txt", text);
                }
            }
        }
        const std::string b = dir_ + "big/";
        ASSERT_EQ(RunCli({"new", project_, "--groups", "2", "--train", b + "train1," + b + "train2",
                          "--trial", b + "trial1," + b + "trial2"})
                      .status,
                  0);
    }

    // Starts tavolin-cli, waits until `started()` sees its work under way, sends `signal`, and
    // returns the exit status (-1 when it did not exit by itself).
    int Interrupt(const std::vector<std::string>& args, const std::function<bool()>& started,
                  int signal) {
        static std::string program = TAVOLIN_CLI_PROGRAM;
        std::vector<char*> argv{program.data()};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open((dir_ + "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open((dir_ + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int wstatus = 0;
        bool sent = false;
        std::uintmax_t printed = 0;
        while (waitpid(pid, &wstatus, WNOHANG) == 0) {
            if (!sent && started()) {
                printed = fs::file_size(dir_ + "stdout.txt");
                kill(pid, signal);
                sent = true;
            }
            usleep(1000);
        }
        EXPECT_TRUE(sent) << "the run ended before its work was seen under way";
        // Nothing reaches standard output after the signal: no report of a half-done run.
        EXPECT_EQ(fs::file_size(dir_ + "stdout.txt"), printed)
            << testsupport::ReadFile(dir_ + "stdout.txt");
        return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
};

TEST_F(CliInterrupt, CrossValidationLeavesNoScratchFolder) {
    BigProject();
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);  // the folds are trained essays
    const std::string tmp = dir_ + "tmp/";
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    ASSERT_TRUE(Entries(tmp).empty());
    const int status = Interrupt(
        {"crossval", project_, "--folds", "5"}, [&] { return !Entries(tmp).empty(); }, SIGINT);
    unsetenv("TMPDIR");
    EXPECT_EQ(status, 130);
    EXPECT_EQ(Entries(tmp), std::vector<std::string>{});
    EXPECT_TRUE(Has(testsupport::ReadFile(dir_ + "stderr.txt"), "interrupted (SIGINT)"));
}

TEST_F(CliInterrupt, ScoringLeavesNoHalfWrittenLog) {
    BigProject();
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    auto logs = [&] {
        std::vector<std::string> found;
        for (const std::string& e : Entries(dir_))
            if (Has(e, "essays.csv")) found.push_back(e);
        return found;
    };
    const int status = Interrupt(
        {"score", project_, "trial", "--log"}, [&] { return !logs().empty(); }, SIGTERM);
    EXPECT_EQ(status, 143);
    EXPECT_EQ(logs(), std::vector<std::string>{});
    EXPECT_TRUE(Has(testsupport::ReadFile(dir_ + "stderr.txt"), "terminated (SIGTERM)"));
}

TEST_F(CliInterrupt, TrainingRollsItsOpenBatchBack) {
    BigProject();
    const int status = Interrupt(
        {"train", project_, "words"}, [&] { return fs::exists(dir_ + "essays.db-wal"); }, SIGINT);
    EXPECT_EQ(status, 130);
    // Whatever committed before the signal is whole: a second run trains the rest, and the
    // counts then equal one run's.
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    const std::string after = Counts();
    RunSql(dir_ + "essays.db", {"DELETE FROM run1", "DELETE FROM stem", "DELETE FROM calib",
                                "UPDATE trainsize SET g1=0, g2=0, g3=0, g4=0, g5=0"});
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    EXPECT_EQ(Counts(), after);
}

// Arguments are stored in large batches and scoring begins with a recomputation of the
// probabilities: a signal during either ends the statement running, and the batch with it.
TEST_F(CliInterrupt, ArgumentsAndRecomputationEndWithTheSignal) {
    BigProject(24);
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    const int status = Interrupt(
        {"train", project_, "arguments"},
        [&] { return Has(testsupport::ReadFile(dir_ + "essays.log"), "arguments started"); },
        SIGINT);
    EXPECT_EQ(status, 130);
    EXPECT_TRUE(Has(testsupport::ReadFile(dir_ + "stderr.txt"), "interrupted (SIGINT)"));
    // The batch under way was rolled back whole: training on gives one run's counts.
    ASSERT_EQ(RunCli({"train", project_, "arguments"}).status, 0);
    const std::string trained = Counts();
    RunSql(dir_ + "essays.db", {"DELETE FROM run1", "DELETE FROM stem", "DELETE FROM calib",
                                "UPDATE trainsize SET g1=0, g2=0, g3=0, g4=0, g5=0"});
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    ASSERT_EQ(RunCli({"train", project_, "arguments"}).status, 0);
    EXPECT_EQ(Counts(), trained);

    // A scoring run ended during its recomputation changes no count.
    const int scored = Interrupt(
        {"score", project_, "trial", "--arguments"},
        [&] { return fs::exists(dir_ + "essays.db-wal"); }, SIGTERM);
    EXPECT_EQ(scored, 143);
    EXPECT_EQ(Counts(), trained);
}

// The smaller truths: causes named, nothing written where nothing could open.
TEST_F(CliTruth, CausesAreNamed) {
    NewAndTrain();
    // An unwritable project log is said once.
    fs::remove(dir_ + "essays.log");
    fs::create_directories(dir_ + "essays.log");
    const CliResult unlogged = RunCli({"train", project_, "phrases"});
    EXPECT_EQ(unlogged.status, 0) << unlogged.err;
    const std::string said = "The project log " + dir_ + "essays.log cannot be written";
    EXPECT_TRUE(Has(unlogged.err, said)) << unlogged.err;
    EXPECT_EQ(unlogged.err.find(said), unlogged.err.rfind(said));
    fs::remove(dir_ + "essays.log");

    // A trained essay crossval cannot read is named with its reason; an essay added to a
    // training folder but never trained takes no part.
    std::vector<std::string> trained;
    for (const auto& entry : fs::directory_iterator(dir_ + "corpus/train/1-garden/"))
        trained.push_back(entry.path().string());
    std::sort(trained.begin(), trained.end());
    ASSERT_FALSE(trained.empty());
    const std::string kept = testsupport::ReadFile(trained.front());
    testsupport::WriteFile(trained.front(), std::string(3000, 'a'));
    testsupport::WriteFile(dir_ + "corpus/train/1-garden/untrained.txt", std::string(3000, 'a'));
    setenv("TAVOLIN_ESSAY_LIMIT", "2000", 1);
    const CliResult crossval = RunCli({"crossval", project_, "--folds", "2"});
    unsetenv("TAVOLIN_ESSAY_LIMIT");
    testsupport::WriteFile(trained.front(), kept);
    fs::remove(dir_ + "corpus/train/1-garden/untrained.txt");
    EXPECT_EQ(crossval.status, 1);
    EXPECT_TRUE(Has(crossval.err, "the trained essay " + trained.front() +
                                      " cannot be read: larger than the essay limit of 2000 bytes"))
        << crossval.err;
    EXPECT_FALSE(Has(crossval.err, "untrained.txt")) << crossval.err;

    // An empty database file is not a database: refused, and left empty.
    fs::rename(dir_ + "essays.db", dir_ + "kept.db");
    testsupport::WriteFile(dir_ + "essays.db", "");
    const CliResult empty = RunCli({"stats", project_});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(Has(empty.err, "is not a SQLite database")) << empty.err;
    EXPECT_EQ(fs::file_size(dir_ + "essays.db"), 0u);
    fs::rename(dir_ + "kept.db", dir_ + "essays.db");

    // Priors a hand edit broke: the line is named.
    const std::string text = testsupport::ReadFile(project_);
    struct Case {
        std::string p1, p2, says;
    };
    const Case cases[] = {{"-.5", "1.5", ", line 9: priors1=-.5 is not a probability from 0 to 1"},
                          {".5", ".7", ": the priors (lines 9, 12) add up to 1.2, not 1"}};
    for (const Case& c : cases) {
        std::string edited = text;
        edited.replace(edited.find("priors1=.5"), 10, "priors1=" + c.p1);
        edited.replace(edited.find("priors2=.5"), 10, "priors2=" + c.p2);
        testsupport::WriteFile(project_, edited);
        const CliResult score = RunCli({"score", project_, "trial"});
        EXPECT_EQ(score.status, 1) << c.p1;
        EXPECT_TRUE(Has(score.err, "not a usable project file: " + project_ + c.says)) << score.err;
    }
    testsupport::WriteFile(project_, text);

    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace";
    const CliResult readOnly = RunCliVia(
        {"unshare", "-rm", "sh", "-c",
         "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"",
         "sh", dir_},
        {"stats", project_});
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_TRUE(Has(readOnly.err, "the project folder " + dir_ + " cannot be written"))
        << readOnly.err;
}

}  // namespace

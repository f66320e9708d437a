// SPDX-License-Identifier: Apache-2.0
// A whole project through the real program on the small fixture corpus: new, train words,
// score trial with the log, stats and top words compared with the committed reports; one essay
// from standard input; erase refused without --yes; the terminal progress bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::Expected;
using clitest::kFixtures;
using clitest::RunCli;
namespace fs = std::filesystem;

// The commands run in the order a user gives them, since each needs what the one before left on
// disk: score, stats and top read the counts that train stored. Only the status of new is
// asserted, because nothing after it can work without a project; the later checks are
// expectations, so one run shows all the reports that differ.
TEST_F(CliProject, RoundTripGivesTheCommittedReports) {
    const auto created = New();
    ASSERT_EQ(created.status, 0) << created.err;
    const std::string tvl = testsupport::ReadFile(project_);
    // The committed project file has @DIR@ wherever the temporary folder belongs. The folder is
    // used as the replacement format, in which a dollar sign has a meaning of its own, so its path
    // must hold none.
    EXPECT_EQ(tvl, std::regex_replace(Expected("essays.tvl"), std::regex("@DIR@"), dir_));

    const auto trained = RunCli({"train", project_, "words"});
    EXPECT_EQ(trained.status, 0) << trained.err;
    EXPECT_EQ(trained.out, Expected("train_words.txt"));

    const auto scored = RunCli({"score", project_, "trial", "--log"});
    EXPECT_EQ(scored.status, 0) << scored.err;
    EXPECT_EQ(scored.out, Expected("score_trial.txt"));
    EXPECT_EQ(testsupport::ReadFile(dir_ + "essays.csv"), Expected("score_trial.csv"));
    // Standard error is compared whole: with its output going to pipes, a scoring run says nothing
    // there but where the log went.
    EXPECT_EQ(scored.err, "tavolin-cli: scoring log: " + dir_ + "essays.csv\n");

    const auto stats = RunCli({"stats", project_});
    EXPECT_EQ(stats.status, 0) << stats.err;
    // The time differs from run to run, so each stamp is replaced by a fixed mask of the same
    // shape; the committed report holds that mask.
    const std::regex stamp("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    EXPECT_EQ(std::regex_replace(stats.out, stamp, "MM-DD-YYYY hh:mm:ss"), Expected("stats.txt"));

    const auto top = RunCli({"top", project_, "words"});
    EXPECT_EQ(top.status, 0) << top.err;
    EXPECT_EQ(top.out, Expected("top_words.txt"));
}

TEST_F(CliProject, ReportsEndLinesInLfAndInCrLfWhenAsked) {
    NewAndTrain();
    const auto lf = RunCli({"score", project_, "trial"});
    EXPECT_EQ(lf.out, Expected("score_trial.txt"));
    // The expected text is made from the LF report, which the committed file has just confirmed:
    // "a\nb\n" must come back as "a\r\nb\r\n", with no other byte changed.
    const auto crlf = RunCli({"score", project_, "trial", "--crlf"});
    EXPECT_EQ(crlf.status, 0);
    EXPECT_EQ(crlf.out, std::regex_replace(lf.out, std::regex("\n"), "\r\n"));
}

TEST_F(CliProject, OneEssayFromStandardInputOrAFile) {
    NewAndTrain();
    const std::string essay = testsupport::ReadFile(kFixtures + "new/n02.txt");
    const auto piped = RunCli({"score", project_, "one", "-"}, essay);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, Expected("score_one.txt"));
    // Reading the same essay by its path must give the same bytes, so the report may not depend on
    // where the text came from.
    EXPECT_EQ(RunCli({"score", project_, "one", kFixtures + "new/n02.txt"}).out, piped.out);

    // Without an input argument the program's standard input ends at once, which stands for a user
    // who typed nothing.
    const auto empty = RunCli({"score", project_, "one", "-"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "Tavolin: You need to enter text\n");
}

TEST_F(CliProject, EraseNeedsYes) {
    NewAndTrain();
    const std::string before = RunCli({"stats", project_}).out;
    const auto refused = RunCli({"erase", project_});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("refused; run again with --yes to confirm"), std::string::npos);
    // The first 60 characters are left out because the report carries the time of its own run,
    // which may differ between the two calls. substr throws if the report is shorter than that.
    EXPECT_EQ(RunCli({"stats", project_}).out.substr(60), before.substr(60));
    // A refused erase must stop before the back-up is made; the same file is expected below, once
    // --yes is given.
    EXPECT_FALSE(fs::exists(dir_ + "essays0.db"));

    const auto erased = RunCli({"erase", project_, "--yes"});
    EXPECT_EQ(erased.status, 0) << erased.err;
    EXPECT_EQ(erased.out, "\nDatabase erased \n");
    EXPECT_TRUE(fs::exists(dir_ + "essays0.db"));  // the back-up offered first
    const auto nothing = RunCli({"score", project_, "trial"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("nothing trained yet"), std::string::npos);
}

TEST_F(CliProject, ASecondNewRefusesAndLeavesTheProject) {
    NewAndTrain();
    const std::string file = testsupport::ReadFile(project_);
    const auto again = New();
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "tavolin-cli: the project " + project_ +
                             " exists already; use it, or remove it and its database first\n");
    EXPECT_EQ(testsupport::ReadFile(project_), file);
    // The unchanged file alone would not show that the trained counts survived; a scoring run that
    // succeeds does.
    EXPECT_EQ(RunCli({"score", project_, "trial"}).status, 0);
}

// Two projects of one short name in two folders: the second gets a data source of its own, and
// each trains and scores on its own database.
TEST_F(CliProject, TwoProjectsOfTheSameNameTrainAndScoreIndependently) {
    NewAndTrain();
    // A separate folder lets both project files be called essays.tvl, so that only their paths
    // tell them apart.
    const std::string other = testsupport::MakeTempDir("tavolin-cli-other-");
    const std::string project = other + "essays.tvl";
    const std::string c = dir_ + "corpus/";
    // The groups the other way round: its model must score the trial essays otherwise.
    const auto made = RunCli({"new", project, "--groups", "2", "--train",
                              c + "train/2-computer," + c + "train/1-garden", "--trial",
                              c + "trial/1-garden," + c + "trial/2-computer"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(clitest::Has(made.err, "(data source essays-")) << made.err;
    EXPECT_TRUE(clitest::Has(made.err, "database " + other + "essays.db)")) << made.err;
    const auto trained = RunCli({"train", project, "words"});
    EXPECT_EQ(trained.status, 0) << trained.err;
    EXPECT_EQ(trained.out,
              "\nTraining group 1 words 4 files completed\n\n"
              "Training group 2 words 4 files completed\n");

    const auto first = RunCli({"score", project_, "trial"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, Expected("score_trial.txt"));
    const auto second = RunCli({"score", project, "trial"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out, first.out);
    // Untraining one leaves the other's counts as they were.
    EXPECT_EQ(RunCli({"untrain", project, c + "train/1-garden/g01.txt"}).status, 0);
    // The essay just untrained belongs to both projects. The first must score as before, and the
    // next call must still find one file to remove there, which shows that its own record of the
    // essay was untouched.
    EXPECT_EQ(RunCli({"score", project_, "trial"}).out, first.out);
    EXPECT_EQ(RunCli({"untrain", project_, c + "train/1-garden/g01.txt"}).out,
              "\n 1 files removed\n");
    testsupport::RemoveTree(other);
}

TEST_F(CliProject, UntrainNamesUnknownFiles) {
    NewAndTrain();
    const auto result = RunCli(
        {"untrain", project_, dir_ + "corpus/train/1-garden/g01.txt", dir_ + "corpus/nothere.txt"});
    // The known file is taken out; the unknown one was not, so the status says not all was done.
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, "\n 1 files removed\n");
    EXPECT_NE(
        result.err.find("not a trained essay of this project: " + dir_ + "corpus/nothere.txt"),
        std::string::npos);
    // With no known file among the arguments the status is the same 1, so a partly done and a
    // wholly failed call differ only in their output.
    EXPECT_EQ(RunCli({"untrain", project_, dir_ + "corpus/nothere.txt"}).status, 1);
}

TEST_F(CliProject, ProgressBarOnlyOnATerminal) {
    NewAndTrain();
    const auto piped = RunCli({"score", project_, "trial"});
    // The bar goes back to the start of its line with a carriage return, so a stream without one
    // holds no bar.
    EXPECT_EQ(piped.err.find('\r'), std::string::npos);
    const auto terminal = clitest::RunCliOnTerminal({"score", project_, "trial"});
    EXPECT_EQ(terminal.status, 0);
    // The pseudo-terminal merges both output streams into out, so the bar is looked for there and
    // not in err. Only the full bar, 30 marks at 100%, is checked, as the steps before it depend
    // on timing.
    EXPECT_NE(terminal.out.find("\r[##############################]  100% "), std::string::npos)
        << terminal.out;
}

TEST_F(CliProject, UnreachableDatabaseMeansTheUserMustAct) {
    NewAndTrain();
    fs::remove(dir_ + "essays.db");
    const auto result = RunCli({"stats", project_});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tavolin-cli: database unreachable: " + dir_ + "essays.db does not exist\n");
    // SQLite by default creates a missing file when it opens one, so this makes sure that a failed
    // stats call leaves no new, empty database behind.
    EXPECT_FALSE(fs::exists(dir_ + "essays.db"));
}

// A training the database stops (here: a token table it cannot find) says why and exits 1.
TEST_F(CliProject, TrainingTheDatabaseStopsExitsWithOne) {
    ASSERT_EQ(New().status, 0);
    const std::string db = dir_ + "essays.db";
    // The sqlite3 shell changes the table from outside the program and must be on the path. This
    // is asserted because with run1 still in place the training would have nothing to stop it.
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' 'alter table run1 rename to gone'").c_str()), 0);
    const auto result = RunCli({"train", project_, "words"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Training group 1 words stopped: the database did not store the "
                              "changes ("),
              std::string::npos)
        << result.err;
    // The missing table's name must reach the user, so the message has to pass on the database's
    // own reason and not just say that training stopped.
    EXPECT_NE(result.err.find("run1"), std::string::npos) << result.err;
}

}  // namespace

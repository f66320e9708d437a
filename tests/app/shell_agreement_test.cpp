// SPDX-License-Identifier: Apache-2.0
// Evaluate > Agreement through the dispatcher with the headless layer: the last run's report
// after a Yes, a scoring log picked in the open dialog after a No (or when there is no run to
// offer), and a file that is no scoring log refused with a message.
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "scoring/run_record.h"
#include "scoring/scoring_log.h"
#include "shell_fixture.h"
#include "support/odbc_env.h"
#include "ui/menu_table.h"

using namespace tav;

namespace {

class ShellAgreement : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        dir_ = testsupport::MakeTempDir("tavolin-agreement-");
        // A log of three essays: two right, one of group 2 taken for group 1.
        ScoringOptions o;
        testsupport::WriteFile(dir_ + "essays.csv",
                               ScoringLogHeader() +
                                   ScoringLogRow("a.txt", 1, 1, 1, {0, 0.9L, 0.1L}, o) +
                                   ScoringLogRow("b.txt", 1, 2, 2, {0, 0.2L, 0.8L}, o) +
                                   ScoringLogRow("c.txt", 1, 2, 1, {0, 0.6L, 0.4L}, o));
    }
    void TearDown() override {
        testsupport::RemoveTree(dir_);
        BeginScoringRunRecord(0, 0, ScoringOptions{}, "");
        ShellTest::TearDown();
    }
    std::string dir_;
};

TEST_F(ShellAgreement, ALogPickedInTheOpenDialog) {
    BeginScoringRunRecord(0, 0, ScoringOptions{}, "");  // no run yet: straight to the dialog
    ws.QueueOpenFile(dir_ + "essays.csv");
    RunUserCommand(kCmdAgreement);
    EXPECT_TRUE(ws.Boxes().empty());
    const std::string pane = ws.PaneText();
    EXPECT_EQ(pane.rfind("Agreement of observed and predicted groups, scoring log " + dir_ +
                             "essays.csv (3 essays)\r\n",
                         0),
              0u)
        << pane;
    EXPECT_NE(pane.find("   Exact agreement                 66.7%\r\n"), std::string::npos);

    ws.QueueOpenFile(dir_);  // a folder is no scoring log
    RunUserCommand(kCmdAgreement);
    ASSERT_EQ(ws.Boxes().size(), 1u);
    EXPECT_EQ(ws.Boxes()[0].title, "Agreement");
    EXPECT_EQ(ws.PaneText(), pane);
}

TEST_F(ShellAgreement, TheLastRunOrALog) {
    ScoringOptions o;
    BeginScoringRunRecord(2, 2, o, "Scoring Words");
    RecordScoredEssay("x.txt", 1, 1, {0, 0.7L, 0.3L});
    RecordScoredEssay("y.txt", 2, 2, {0, 0.1L, 0.9L});

    ws.QueueAnswer(kIdCancel);
    RunUserCommand(kCmdAgreement);
    EXPECT_EQ(ws.PaneText(), "");

    ws.QueueAnswer(kIdYes);
    RunUserCommand(kCmdAgreement);
    EXPECT_EQ(ws.Boxes().back().text,
              "Report the agreement of the last scoring run (TRAINING essays)?\r\n\r\nYes: the "
              "last run.  No: choose a scoring log.");
    EXPECT_EQ(ws.PaneText().rfind("Agreement of observed and predicted groups, last run, "
                                  "TRAINING essays (2 essays)\r\n",
                                  0),
              0u)
        << ws.PaneText();

    ws.PaneSetText("");
    ws.QueueAnswer(kIdNo);
    ws.QueueOpenFile(dir_ + "essays.csv");
    RunUserCommand(kCmdAgreement);
    EXPECT_NE(ws.PaneText().find("scoring log " + dir_ + "essays.csv (3 essays)"),
              std::string::npos);
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// The File menu's pane commands with the headless layer and a real project database: saving
// the pane, the dialogs' default extension, opening a text, and the save prompt's answers
// (on closing and on Exit), which must leave the project as it was when they keep the window.
#include <odelix.h>
#include <sys/stat.h>

#include "commands/commands.h"
#include "commands/pane_files.h"
#include "commands/window_procedure.h"
#include "scoring_fixture.h"
#include "ui/append_output.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

class PaneFiles : public ScoringTest {
  protected:
    void SetUp() override {
        ScoringTest::SetUp();
        CurrentFile.clear();
        CurrentTitle.clear();
        Modified = false;
        ResetOutputSpace();
        ResetFileDialogExtension();
    }
    // Database 1 still answers.
    bool DatabaseOpen() { return SQL_Statement(1, 1, 3, "select count(*) from trainsize") <= 1; }
};

TEST_F(PaneFiles, SaveWritesThePaneAsItKeepsIt) {
    AppendOutput("Top Words\r\n  1 apple\r\n");
    AppendOutput("tail without line end");
    ws.QueueSaveFile(dir_ + "report.txt");
    EXPECT_EQ(RunCommand(kCmdSave), 1);  // never saved: asks for a name first
    EXPECT_EQ(testsupport::ReadFile(dir_ + "report.txt"), ws.PaneText());
    EXPECT_EQ(ws.PaneText(), "Top Words\r\n  1 apple\r\ntail without line end");
    EXPECT_FALSE(Modified);
    EXPECT_EQ(CurrentFile, dir_ + "report.txt");
    EXPECT_EQ(ws.Title(), "Tavolin - t - report.txt");  // the pane holds project t's reports

    // Saved once: Save writes again without asking.
    AppendOutput("\r\nmore\r\n");
    EXPECT_EQ(RunCommand(kCmdSave), 1);
    EXPECT_EQ(ws.Picks().size(), 1u);
    EXPECT_EQ(testsupport::ReadFile(dir_ + "report.txt"), ws.PaneText());
}

TEST_F(PaneFiles, AFileThatCannotBeWrittenIsSaid) {
    AppendOutput("x\r\n");
    ws.QueueSaveFile(dir_ + "no such folder/report.txt");
    EXPECT_EQ(RunCommand(kCmdSaveAs), 0);
    ASSERT_FALSE(ws.Boxes().empty());
    EXPECT_EQ(ws.Boxes().back().text, "Could not write file report.txt");
    EXPECT_TRUE(Modified);
}

// "tvl" until the first Save As, "txt" for every dialog from then on.
TEST_F(PaneFiles, DialogsProposeTvlUntilTheFirstSaveAs) {
    RunCommand(kCmdOpenProject);
    RunCommand(kCmdOpenText);
    AppendOutput("x\r\n");
    RunCommand(kCmdSaveAs);  // cancelled: the rule holds all the same
    RunCommand(kCmdOpenProject);
    RunCommand(kCmdOpenText);
    const auto& picks = ws.Picks();
    ASSERT_EQ(picks.size(), 5u);
    const std::vector<std::string> expected = {"tvl", "tvl", "txt", "txt", "txt"};
    for (size_t i = 0; i < picks.size(); ++i) EXPECT_EQ(picks[i].extension, expected[i]) << i;
    EXPECT_TRUE(picks[2].save);
    EXPECT_EQ(picks[0].filter, "Tavolin Project Files (*.tvl *.TVL)");
    EXPECT_EQ(picks[1].filter, "Text Files (*.txt *.TXT);;Log Files (*.log *.LOG);;All Files (*)");
}

TEST_F(PaneFiles, OpenLogTextLoadsTheFileIntoThePane) {
    testsupport::WriteFile(dir_ + "t.log",
                           std::string("12-14-2026 10:00:00 Training\r\nend\0junk", 39));
    ws.QueueOpenFile(dir_ + "t.log");
    RunCommand(kCmdOpenText);
    EXPECT_EQ(ws.PaneText(), "12-14-2026 10:00:00 Training\r\nend");
    EXPECT_FALSE(Modified);
    EXPECT_EQ(CurrentTitle, "t.log");
    EXPECT_EQ(ws.Title(), "Tavolin - t.log");
    for (int32_t id : {kCmdSave, kCmdSaveAs, kCmdPrint}) EXPECT_TRUE(ws.MenuEnabled(id)) << id;
}

// The prompt's Cancel before opening keeps the pane and its mark: closing still asks.
TEST_F(PaneFiles, CancelBeforeOpeningKeepsTheUnsavedPane) {
    AppendOutput("report\r\n");
    ws.QueueAnswer(kIdCancel);
    RunCommand(kCmdOpenText);
    EXPECT_TRUE(ws.Picks().empty());
    EXPECT_EQ(ws.PaneText(), "report\r\n");
    EXPECT_TRUE(Modified);
}

TEST_F(PaneFiles, ClosePromptAnswers) {
    struct Case {
        const char* what;
        std::vector<int> answers;
        std::string saveAs;  // empty: the Save As dialog is cancelled
        bool closes;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"yes saves, then closes", {kIdYes}, "yes.txt", true, true},
        {"yes, save as cancelled", {kIdYes}, "", false, false},
        {"no closes", {kIdNo}, "", true, false},
        {"cancel keeps", {kIdCancel}, "", false, false},
    };
    for (const Case& c : cases) {
        CurrentFile.clear();
        ws.PaneSetText("");
        AppendOutput(std::string(c.what) + "\r\n");
        for (int a : c.answers) ws.QueueAnswer(a);
        if (!c.saveAs.empty()) ws.QueueSaveFile(dir_ + c.saveAs);
        EXPECT_EQ(OnCloseRequest(), c.closes) << c.what;
        struct stat st {};
        EXPECT_EQ(::stat((dir_ + c.saveAs).c_str(), &st) == 0 && !c.saveAs.empty(), c.saved)
            << c.what;
        if (c.saved) {
            EXPECT_EQ(testsupport::ReadFile(dir_ + c.saveAs), ws.PaneText());
        }
        EXPECT_EQ(Modified, !c.saved) << c.what;
    }
}

// Exit asks before it closes anything: a window the prompt keeps open keeps its project.
TEST_F(PaneFiles, ExitKeptOpenKeepsTheDatabase) {
    for (const int answer : {kIdCancel, kIdYes}) {  // Yes: its Save As is cancelled
        AppendOutput("report\r\n");
        ws.QueueAnswer(answer);
        RunUserCommand(kCmdExit);
        EXPECT_FALSE(ws.CloseRequested()) << answer;
        EXPECT_TRUE(DatabaseOpen()) << answer;
        EXPECT_TRUE(Modified) << answer;
    }
    ws.QueueAnswer(kIdNo);
    RunUserCommand(kCmdExit);
    EXPECT_TRUE(ws.CloseRequested());
    EXPECT_FALSE(DatabaseOpen());
    EXPECT_FALSE(Modified);  // answered: the close itself does not ask again
}

TEST_F(PaneFiles, HelpShowsTheShippedPage) {
    RunCommand(kCmdHelp);
    ASSERT_EQ(ws.Opened().size(), 1u);
    EXPECT_EQ(ws.Opened()[0], HelpPagePath());
    EXPECT_NE(testsupport::ReadFile(HelpPagePath()).find("<title>Tavolin Help</title>"),
              std::string::npos);
    // Without a web address of its own, Web site shows the help page too.
    if (WebSiteAddress().empty()) {
        RunCommand(kCmdWebSite);
        ASSERT_EQ(ws.Opened().size(), 2u);
        EXPECT_EQ(ws.Opened()[1], HelpPagePath());
    }
}

}  // namespace

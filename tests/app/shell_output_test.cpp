// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/window_procedure.h"
#include "shell_fixture.h"
#include "ui/append_output.h"
#include "ui/menu_table.h"
#include "ui/pane_text.h"

using namespace tav;

namespace {

using ShellOutput = ShellTest;

// Drives the report pane and the shell around it through the headless window layer, checking the
// pane's text, the recorded message boxes and the menu state. AppendOutput adds report text, marks
// the pane modified and enables saving and printing; once it refuses a piece it goes on refusing
// until ResetOutputSpace. Much of the state, such as Modified and CurrentFile, is process-wide, so
// the fixture resets it before each test. Tests about menu items call OnMainWindowCreate first,
// because that sets which items start grayed.
TEST_F(ShellOutput, AppendOutputKeepsBelowThePaneLimitAndSaysSo) {
    struct Case {
        int held;
        int added;
        int32_t result;
    };
    // held + added + 1 must not pass the limit.
    const int L = kPaneLimit;
    // Holding L - 10, 9 more characters make L with the extra 1 and fit, while 10 make L + 1 and
    // are refused. The other cases test the same edge from an empty pane and from one that is
    // nearly full.
    for (const Case c : {Case{L - 10, 10, 0}, Case{L - 10, 9, 1}, Case{0, L - 1, 1}, Case{0, L, 0},
                         Case{L - 1, 1, 0}}) {
        // Without this, the refusal in the first case would make the second fail too.
        ResetOutputSpace();
        // Boxes pile up over the cases, so each case compares with the count before it.
        const size_t boxes = ws.Boxes().size();
        ws.PaneSetText(std::string(c.held, 'a'));
        EXPECT_EQ(AppendOutput(std::string(c.added, 'b')), c.result) << c.held << "+" << c.added;
        // A refused text is left out whole; the pane is not filled up with part of it.
        EXPECT_EQ(ws.PaneLength(), c.result ? c.held + c.added : c.held);
        // A text that does not fit is never dropped in silence.
        ASSERT_EQ(ws.Boxes().size(), boxes + (c.result ? 0 : 1));
        if (!c.result) {
            EXPECT_EQ(ws.Boxes().back().text, "Edit control out of space");
        }
    }
}

// Once a piece of a report did not fit, its later pieces stay out too (one box for them all),
// until the next command.
TEST_F(ShellOutput, ARefusedReportLeavesNoHoleAndOneBox) {
    ResetOutputSpace();
    ws.PaneSetText(std::string(kPaneLimit - 20, 'a'));
    EXPECT_EQ(AppendOutput(std::string(30, 'b')), 0);
    // These 7 characters would fit into the 20 still free; they are refused because the piece
    // before them was.
    EXPECT_EQ(AppendOutput("short\r\n"), 0);
    EXPECT_EQ(ws.Boxes().size(), 1u);
    ResetOutputSpace();
    EXPECT_EQ(AppendOutput("short\r\n"), 1);
}

TEST_F(ShellOutput, AReportLongerThanTheClassicLimitArrivesWhole) {
    ResetOutputSpace();
    std::string report;
    for (int row = 0; row < 2000; ++row) {
        const std::string line = "row " + std::to_string(row) + std::string(40, '.') + "\r\n";
        ASSERT_EQ(AppendOutput(line), 1) << row;
        report += line;
    }
    // A row has at least 47 characters, so 2000 rows come to more than 94000.
    EXPECT_GT(report.size(), 30000u);
    EXPECT_EQ(ws.PaneText(), report);
    EXPECT_TRUE(ws.Boxes().empty());
}

TEST_F(ShellOutput, EmptyTextAppendsNothingAndKeepsSaveGrayed) {
    OnMainWindowCreate("");
    // Empty text gives the same 0 as a refusal, so a caller cannot tell the two apart by the
    // result.
    EXPECT_EQ(AppendOutput(""), 0);
    EXPECT_EQ(ws.PaneText(), "");
    for (int32_t id : {kCmdSave, kCmdSaveAs, kCmdPrint}) EXPECT_FALSE(ws.MenuEnabled(id)) << id;
    EXPECT_FALSE(Modified);
}

TEST_F(ShellOutput, AppendingEnablesSavePrintAndMarksThePaneModified) {
    OnMainWindowCreate("");
    // Pieces are joined as they come, so a caller must supply its own line ends.
    EXPECT_EQ(AppendOutput("Vocabulary 12\r\n"), 1);
    EXPECT_EQ(AppendOutput("Done\r\n"), 1);
    EXPECT_EQ(ws.PaneText(), "Vocabulary 12\r\nDone\r\n");
    for (int32_t id : {kCmdSave, kCmdSaveAs, kCmdPrint}) EXPECT_TRUE(ws.MenuEnabled(id)) << id;
    EXPECT_TRUE(Modified);
}

TEST_F(ShellOutput, PaneCountsLineEndsAsTwoAndKeepsOtherBytesReadable) {
    struct Case {
        std::string in;
        std::string held;
        int32_t length;
    };
    // Lengths count UTF-16 units, not bytes: a lone line feed or carriage return becomes a pair
    // and counts 2, the two-byte e acute counts 1, and the four-byte character in the last case
    // counts 2. A byte that is not valid UTF-8 is read as Latin-1 and held as UTF-8.
    for (const Case& c : {Case{"a\r\nb", "a\r\nb", 4}, Case{"a\nb\rc", "a\r\nb\r\nc", 7},
                          Case{"caf\xc3\xa9", "caf\xc3\xa9", 4},    // UTF-8 stays
                          Case{"caf\xe9", "caf\xc3\xa9", 4},        // Latin-1 read as such
                          Case{std::string("ab\0cd", 5), "ab", 2},  // ends at a zero byte
                          Case{"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 2}}) {
        ws.PaneSetText(c.in);
        EXPECT_EQ(ws.PaneText(), c.held);
        EXPECT_EQ(ws.PaneLength(), c.length);
    }
}

TEST_F(ShellOutput, PaneStopsAtItsLimitAndSaysSo) {
    ws.PaneSetText(std::string(kPaneLimit - 1, 'a'));
    ws.PaneAppend("\r\n");  // a line end does not fit into the last character
    EXPECT_EQ(ws.PaneLength(), kPaneLimit - 1);
    // Unlike AppendOutput, PaneAppend takes as much as fits: one place is left, so x goes in and
    // yz is dropped. Each of the two overfull appends shows its own box.
    ws.PaneAppend("xyz");
    EXPECT_EQ(ws.PaneLength(), kPaneLimit);
    EXPECT_EQ(ws.PaneText().substr(kPaneLimit - 1), "x");
    ASSERT_EQ(ws.Boxes().size(), 2u);
    EXPECT_EQ(ws.Boxes()[0].text, "Edit control out of space");
    EXPECT_EQ(ws.Boxes()[0].title, "Tavolin");
    EXPECT_EQ(ws.Boxes()[0].icon, Icon::Error);
}

TEST_F(ShellOutput, TitleNamesTheProgramAndTheFile) {
    SetTitle("");
    EXPECT_EQ(ws.Title(), "Tavolin - (untitled)");
    SetTitle("essays.txt");
    EXPECT_EQ(ws.Title(), "Tavolin - essays.txt");
    SetTitle(std::string(1000, 'n'));
    // The prefix "Tavolin - " takes 10 characters, so 565 of the 1000 remain.
    EXPECT_EQ(ws.Title().size(), 575u);
}

TEST_F(ShellOutput, ProgramFolderEndsAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // Slash and backslash both separate, and the last separator stays on the folder. A path
    // without one comes back whole, so the result is not always a folder.
    for (const Case c :
         {Case{"/usr/local/bin/tavolin", "/usr/local/bin/"},
          Case{"C:\\apps\\tav\\tavolin.exe", "C:\\apps\\tav\\"},
          Case{"/opt/a\\b/tavolin", "/opt/a\\b/"}, Case{"tavolin", "tavolin"}, Case{"", ""}}) {
        SetProgramFolder(c.path);
        EXPECT_EQ(ProgramFolder(), c.folder) << c.path;
    }
    // Puts the process-wide folder back to that of the running program, after the made-up paths
    // above.
    SetProgramFolder(RunningProgramPath());
    EXPECT_EQ(ProgramFolder().back(), '/');
}

TEST_F(ShellOutput, CreationGraysWhatNeedsAProject) {
    OnMainWindowCreate("/tmp/some file.txt");
    EXPECT_EQ(ws.Title(), "Tavolin - (untitled)");
    EXPECT_EQ(CurrentFile, "/tmp/some file.txt");
    const std::set<int32_t> grayed = {12, 13, 14, 16, 30, 31, 36, 37, 38, 39, 42, 60, 70, 71,
                                      72, 73, 74, 75, 78, 80, 81, 82, 83, 84, 85, 86, 87, 88};
    for (const Menu& menu : MenuTable()) {
        std::vector<int32_t> ids;
        if (menu.command) ids.push_back(menu.command);
        for (const MenuItem& item : menu.items)
            if (item.id) ids.push_back(item.id);
        for (int32_t id : ids) EXPECT_EQ(ws.MenuEnabled(id), grayed.count(id) == 0) << id;
    }
}

TEST_F(ShellOutput, CommandLineTailIsCutTo260Characters) {
    OnMainWindowCreate(std::string(300, 'p'));
    EXPECT_EQ(CurrentFile.size(), 260u);
}

TEST_F(ShellOutput, OnlyAnExistingFileWithTvlInItsNameIsAProject) {
    // The process id keeps test programs running side by side out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("shell_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"essays.TVL", "essays.tvl", "notes.txt"})
        std::ofstream(dir / name) << "x";
    const std::string d = dir.string() + "/";
    EXPECT_TRUE(NamesProjectFile(d + "essays.TVL"));
    EXPECT_TRUE(NamesProjectFile(d + "essays.tvl"));
    EXPECT_FALSE(NamesProjectFile(d + "missing.tvl"));
    EXPECT_FALSE(NamesProjectFile(d + "notes.txt"));
    EXPECT_FALSE(NamesProjectFile("\"" + d + "essays.tvl\""));  // quotes stay part of the name
    // The checks above do not abort the test when they fail, so this removal is still reached.
    std::filesystem::remove_all(dir);
}

TEST_F(ShellOutput, AllowTogglesCheckAndUnlockTheirItem) {
    OnMainWindowCreate("");
    ws.MenuEnable(83, true);
    RunCommand(83);
    EXPECT_TRUE(ws.MenuChecked(83));
    EXPECT_TRUE(ws.MenuEnabled(kCmdTrainWords));
    RunCommand(83);
    EXPECT_FALSE(ws.MenuChecked(83));
    EXPECT_FALSE(ws.MenuEnabled(kCmdTrainWords));
    // Item 80 is not enabled first, as 83 was, yet its command still unlocks the erase item.
    RunCommand(80);
    EXPECT_TRUE(ws.MenuEnabled(kCmdEraseWords));
}

TEST_F(ShellOutput, DeleteWithoutASelectionKeepsThePane) {
    AppendOutput("report\r\n");
    // Delete and Cut stand before Select All so that they run with no selection made.
    for (int32_t id : {kCmdDelete, kCmdCut, kCmdSelectAll, kCmdUndo})
        EXPECT_EQ(RunCommand(id), 0) << id;
    EXPECT_EQ(ws.PaneText(), "report\r\n");
}

TEST_F(ShellOutput, ScriptedAnswersGoToTheQuestionsOnly) {
    ws.QueueAnswer(kIdCancel);
    ws.SetDefaultAnswer(kIdNo);
    // A box with just an OK button leaves the queued Cancel alone, and the first real question
    // takes it. With the queue empty the default No answers the next one. The last question offers
    // no No button, so it gets OK.
    EXPECT_EQ(ws.MessageBox("Project p loaded", "Tavolin", Buttons::Ok, Icon::None), kIdOk);
    EXPECT_EQ(ws.MessageBox("Erase?", "Tavolin", Buttons::OkCancel, Icon::Question), kIdCancel);
    EXPECT_EQ(ws.MessageBox("Save?", "Tavolin", Buttons::YesNoCancel, Icon::Question), kIdNo);
    EXPECT_EQ(ws.MessageBox("Erase?", "Tavolin", Buttons::OkCancel, Icon::Question), kIdOk);
    EXPECT_EQ(ws.Boxes().size(), 4u);
}

TEST_F(ShellOutput, ClosingAModifiedPaneAsksFirst) {
    struct Case {
        int answer;
        bool closes;
    };
    // Yes saves first; a save that does not happen keeps the window open.
    for (const Case c : {Case{kIdNo, true}, Case{kIdCancel, false}, Case{kIdYes, false}}) {
        // Set anew for each case, so that no case depends on what the one before left behind.
        Modified = true;
        ws.QueueAnswer(c.answer);
        EXPECT_EQ(OnCloseRequest(), c.closes) << c.answer;
    }
    // One box for each case: the save that did not happen after Yes added none of its own.
    ASSERT_EQ(ws.Boxes().size(), 3u);
    EXPECT_EQ(ws.Boxes()[0].text, "Save current changes in (untitled)?");
    EXPECT_EQ(ws.Boxes()[0].buttons, Buttons::YesNoCancel);
    Modified = false;
    // An unmodified pane closes without a question, so the count of boxes stays at 3.
    EXPECT_TRUE(OnCloseRequest());
    EXPECT_EQ(ws.Boxes().size(), 3u);
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// The main window's project commands through the headless layer on real SQLite projects:
// opening a project (at start-up and from the recent items), the recent items of the File
// menu, and training words.
#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "commands/commands.h"
#include "commands/recent_menu.h"
#include "commands/settings.h"
#include "commands/window_procedure.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"
#include "text/text_folding.h"
#include "ui/headless_window_system.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

class ShellCommands : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        SetWindowSystem(&ws);
        gProject = ProjectInfo{};
        CurrentTitle.clear();
        SQL_Init();
    }
    void TearDown() override {
        SQL_Shutdown();
        SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    // A two-group project file in `folder`; its database too when `provision` is set.
    std::string MakeProject(const std::string& folder, const std::string& sname,
                            bool provision = true) {
        ProjectInfo p;
        p.sname = sname;
        p.path2root = folder;
        p.dbprogram = "SQLITE";
        ResetGroups(p, 2);
        for (int g = 1; g <= 2; ++g) {
            p.path2train[g] = folder + "t" + std::to_string(g) + "/";
            p.path2trial[g] = folder + "r" + std::to_string(g) + "/";
            p.priors[g] = 0.5;
        }
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WriteProjectFile(p));
        if (provision) {
            EXPECT_TRUE(ProvisionDatabase(p));
        }
        return folder + sname + ".tvl";
    }

    std::string LastBox() const { return ws.Boxes().empty() ? "" : ws.Boxes().back().text; }

    HeadlessWindowSystem ws;
};

TEST_F(ShellCommands, StartUpWithAProjectFileOpensIt) {
    const std::string path = MakeProject(dir_, "essays");
    OnMainWindowCreate(path);

    EXPECT_EQ(LastBox(), "Project essays loaded");
    EXPECT_EQ(ws.Title(), "Tavolin - essays");
    EXPECT_EQ(CurrentTitle, "essays.txt");
    EXPECT_EQ(CurrentFile, "");
    EXPECT_FALSE(Modified);
    for (const int32_t id : {16, 36, 37, 38, 42, 74, 80, 85}) EXPECT_TRUE(ws.MenuEnabled(id)) << id;
    for (const int32_t id : {12, 30, 31, 39, 86}) EXPECT_FALSE(ws.MenuEnabled(id)) << id;
    // Nothing is trained yet: there is nothing to score or list, and the items say so.
    for (const int32_t id : {60, 70, 71, 73}) {
        EXPECT_FALSE(ws.MenuEnabled(id)) << id;
        EXPECT_NE(ws.MenuHintOf(id).find("trained yet"), std::string::npos) << id;
    }
    EXPECT_EQ(ws.MenuHintOf(kCmdTrainWords), "Check Options > Allow Train Words first");
    EXPECT_EQ(RecentProjects(), std::vector<std::string>{FoldText(path)});
    // Database 1 is the project's.
    ASSERT_LE(SQL_Statement(1, 1, 3, "select count(*) from trainsize"), 1);
    SQL_FetchResult(1, 1, 0);
    EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 1), 1u);
}

TEST_F(ShellCommands, AProjectThatCannotBeOpenedIsNotAnnouncedAsLoaded) {
    const std::string missing = dir_ + "gone.tvl";
    MakeProject(dir_, "nodsn", false);
    // The short name is the data source name: it must not bring connection attributes along.
    const std::string smuggler = MakeProject(dir_, "x;DRIVER=SQLite3", false);
    const std::string groupless = dir_ + "groupless.tvl";
    testsupport::WriteFile(groupless, "incats=0\r\ndbprogram=SQLITE\r\nsname=groupless\r\n");
    // A data source that opens but holds no project tables is no project's database.
    const std::string bare = MakeProject(dir_, "bare");
    {
        int32_t prompt = 0;
        const std::string connect = testsupport::OdbcEnv::SqliteConnect(dir_ + "bare.db");
        ASSERT_TRUE(SQL_Okay(SQL_OpenDatabase(2, connect, prompt))) << SQL_ErrorText();
        ASSERT_TRUE(SQL_Okay(SQL_Statement(2, 1, 3, "drop table trainsize")));
        SQL_CloseDatabase(2);
    }
    const struct {
        std::string file, box;
    } cases[] = {
        {missing, "Could not read project file " + missing},
        {smuggler, "Project file " + smuggler + " names no usable data source"},
        {groupless, "Project file " + groupless + " was not opened: it names no groups"},
        {bare,
         "Database bare could not be opened: the data source 'bare' does not hold a "
         "Tavolin token database"},
        {dir_ + "nodsn.tvl",
         "Database nodsn could not be opened: " + dir_ + "nodsn.db does not exist"},
    };
    OnMainWindowCreate("");
    RunCommand(83);  // Allow Train Words; a failed open takes the unlocked item away again
    for (const auto& c : cases) {
        CurrentFile = c.file;
        RunCommand(kCmdOpenCurrentProject);
        EXPECT_EQ(LastBox(), c.box);
        EXPECT_FALSE(ws.MenuEnabled(kCmdScore)) << c.file;
        EXPECT_FALSE(ws.MenuEnabled(kCmdEditProject)) << c.file;
    }
    EXPECT_EQ(ws.Title(), "Tavolin - nodsn");  // the file itself was read
    EXPECT_FALSE(ws.MenuEnabled(kCmdTrainWords));
    EXPECT_TRUE(RecentProjects().empty());
}

// A project folder moved elsewhere: opening it asks, then registers the database beside the
// project file and opens that one.
TEST_F(ShellCommands, AMovedProjectIsRelinkedAfterAsking) {
    MakeProject(dir_ + "before/", "wander");
    std::filesystem::rename(dir_ + "before", dir_ + "after");
    OnMainWindowCreate("");
    CurrentFile = dir_ + "after/wander.tvl";
    ws.QueueAnswer(kIdOk);
    RunCommand(kCmdOpenCurrentProject);
    ASSERT_GE(ws.Boxes().size(), 2u);
    const std::string question = ws.Boxes()[ws.Boxes().size() - 2].text;
    EXPECT_EQ(question.rfind("The project wander has moved. Its data source wander names " + dir_ +
                                 "before/wander.db.",
                             0),
              0u)
        << question;
    EXPECT_EQ(LastBox(), "Project wander loaded");
    EXPECT_EQ(RegisteredDatabase("wander"), dir_ + "after/wander.db");
    EXPECT_EQ(gProject.path2train[2], dir_ + "after/t2/");
    EXPECT_FALSE(std::filesystem::exists(dir_ + "before"));
}

TEST_F(ShellCommands, RecentItemsGoBeforeExitOnceWithOneSeparator) {
    HeadlessWindowSystem bare;
    SetWindowSystem(&bare);
    LoadRecentProjects();  // no settings file: nothing at all
    EXPECT_FALSE(bare.MenuHasItem(kRecentSeparatorId));
    SetWindowSystem(&ws);

    testsupport::WriteFile(SettingsFilePath(), "/p/one.tvl\r\n/p/two words.tvl\r\n");
    LoadRecentProjects();
    LoadRecentProjects();
    const std::vector<int32_t>& order = ws.MenuOrder();
    const auto exit = std::find(order.begin(), order.end(), kCmdExit);
    ASSERT_GE(exit - order.begin(), 4);
    EXPECT_EQ(std::vector<int32_t>(exit - 4, exit + 1),
              (std::vector<int32_t>{kCmdPrint, 201, 202, kRecentSeparatorId, kCmdExit}));
    EXPECT_EQ(std::count(order.begin(), order.end(), kRecentSeparatorId), 1);
    EXPECT_EQ(ws.MenuText(201), "&1 /p/one.tvl");
    EXPECT_EQ(ws.MenuText(202), "&2 /p/two words.tvl");
    EXPECT_FALSE(ws.MenuHasItem(203));
}

TEST_F(ShellCommands, RecentItemWithBlanksAndCapitalsInItsPathOpens) {
    const std::string path = MakeProject(dir_ + "My Essays/", "blanks");
    gProject.path2root = dir_ + "My Essays/";
    gProject.sname = "blanks";
    RememberRecentProject();  // stored lower-cased
    testsupport::WriteFile(SettingsFilePath(), testsupport::ReadFile(SettingsFilePath()) +
                                                   FoldText(dir_ + "gone.tvl") + "\r\n");
    OnMainWindowCreate("");
    LoadRecentProjects();

    // A file that no longer exists: said, and the entry goes when the user agrees.
    RunCommand(202);
    EXPECT_NE(LastBox().find("is no longer there: it was moved, renamed or deleted"),
              std::string::npos)
        << LastBox();
    EXPECT_FALSE(ws.MenuHasItem(202));
    EXPECT_EQ(RecentProjects().size(), 1u);
    RunCommand(201);
    EXPECT_EQ(LastBox(), "Project blanks loaded");
    EXPECT_EQ(ws.Title(), "Tavolin - blanks");
    EXPECT_TRUE(ws.MenuEnabled(kCmdScore));
}

TEST_F(ShellCommands, TrainWordsCountsTheEssaysAndEnablesScore) {
    const std::string path = MakeProject(dir_, "trainer");
    testsupport::WriteFile(dir_ + "t1/a.txt", "apple pear apple");
    testsupport::WriteFile(dir_ + "t2/b.txt", "cherry plum");
    OnMainWindowCreate(path);
    ws.MenuEnable(kCmdScore, false);

    RunCommand(kCmdTrainWords);
    EXPECT_TRUE(ws.MenuEnabled(kCmdScore));
    ASSERT_LE(SQL_Statement(1, 1, 3, "select g1 + g2 from trainsize"), 1);
    SQL_FetchResult(1, 1, 0);
    EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 1), 2u);
    EXPECT_NE(ws.PaneText().find("Training group 2 words 1 files completed"), std::string::npos);
}

// While a long command pumps messages, the user's other commands must not start a second run
// on the same statement; editing the pane stays possible.
TEST_F(ShellCommands, UserCommandsWaitForARunningCommand) {
    const std::string path = MakeProject(dir_, "busy");
    testsupport::WriteFile(dir_ + "t1/a.txt", "apple pear apple");
    testsupport::WriteFile(dir_ + "t2/b.txt", "cherry plum");
    OnMainWindowCreate(path);
    std::vector<int32_t> tried;
    ws.onPump = [&](HeadlessWindowSystem&) {
        if (!tried.empty()) return;
        tried.push_back(kCmdDatabaseStats);
        RunUserCommand(kCmdDatabaseStats);
        RunUserCommand(kCmdSelectAll);
    };
    RunUserCommand(kCmdTrainWords);
    ws.onPump = nullptr;
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(ws.PaneText().find("Database Statistics"), std::string::npos);
    EXPECT_NE(ws.PaneText().find("Training group 2 words 1 files completed"), std::string::npos);

    RunUserCommand(kCmdDatabaseStats);  // once the run is over, the same command goes through
    EXPECT_NE(ws.PaneText().find("Database Statistics"), std::string::npos);
}

}  // namespace

// The pane holds reports of two projects: the first of the second project is preceded by its
// name, the reports themselves are as they were, and the title keeps the project after Save As.
TEST_F(ShellCommands, AReportOfAnotherProjectIsPrecededByItsName) {
    const std::string first = MakeProject(dir_ + "one/", "first");
    const std::string second = MakeProject(dir_ + "two/", "second");
    OnMainWindowCreate(first);
    RunUserCommand(kCmdDatabaseStats);
    const std::string once = ws.PaneText();
    EXPECT_EQ(once.find("Project first\r\n"), std::string::npos) << once;
    RunUserCommand(kCmdDatabaseStats);  // the same project: no line
    EXPECT_EQ(ws.PaneText().find("\r\nProject first\r\n"), std::string::npos);

    CurrentFile = second;
    RunUserCommand(kCmdOpenCurrentProject);
    const size_t before = ws.PaneText().size();
    RunUserCommand(kCmdDatabaseStats);
    const std::string added = ws.PaneText().substr(before);
    EXPECT_EQ(added.rfind("\r\nProject second\r\n", 0), 0u) << added;
    EXPECT_NE(added.find("Project second\r\nDatabase Statistics  Project second  "),
              std::string::npos);

    ws.QueueSaveFile(dir_ + "both.txt");
    RunUserCommand(kCmdSaveAs);
    EXPECT_EQ(ws.Title(), "Tavolin - second - both.txt");
}

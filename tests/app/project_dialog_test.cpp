// SPDX-License-Identifier: Apache-2.0
// The project dialog without its window: the number boxes' rules, filling the boxes from the open
// project, Done's checks with the message each gives, and the commands New Project, Edit
// Project and Open Project answered through the headless layer, on real SQLite projects.
#include "commands/project_dialog.h"

#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <filesystem>

#include "commands/commands.h"
#include "commands/settings.h"
#include "commands/window_procedure.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "project/provisioning.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"
#include "text/text_folding.h"
#include "ui/headless_window_system.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

// With the cap on, a value above one loses its leading digit: 1.5 becomes .5, while 1 itself
// stays. One call drops only one such digit, so 15. leaves 5. and not an empty box. Blanks and a
// minus go too, which lets padded box texts pass through the same filter.
TEST(ProjectFormRules, NumberBoxesDropWhatIsNoNumber) {
    const struct {
        std::string text;
        bool capAtOne;
        std::string kept;
    } cases[] = {
        {"0.6", true, "0.6"},         {"0.6a", true, "0.6"}, {"1a2a", false, "12"},
        {"a1b", true, "1b"},          {"-.3", true, ".3"},   {"1.5", true, ".5"},
        {"1.5", false, "1.5"},        {"15.", true, "5."},   {"1", true, "1"},
        {" 1000.0", false, "1000.0"}, {"", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilteredNumberText(c.text, c.capAtOne), c.kept) << c.text;
    }
}

TEST(ProjectFormRules, TheLastPriorTakesTheRest) {
    const struct {
        int16_t groups;
        std::vector<std::string> priors;  // groups 1..groups-1
        bool set, tooMuch;
        std::string last;
    } cases[] = {
        {3, {"0.6", ""}, true, false, ".4"},
        {3, {"0.7", "0.6"}, true, true, "-.3"},
        {3, {"", ""}, false, false, ""},
        {2, {"0.25"}, true, false, ".75"},
        {4, {".333333", ".333333", ".333333"}, true, false, "1E-06"},
    };
    for (const auto& c : cases) {
        ProjectForm form;
        form.groups = c.groups;
        // Priors in the form are indexed by group number from 1, the case's list from 0. The last
        // group's box is left alone, since its text is what BalancePriors has to work out.
        for (size_t g = 1; g <= c.priors.size(); ++g) form.priors[g] = c.priors[g - 1];
        const PriorBalance balance = BalancePriors(form);
        EXPECT_EQ(balance.set, c.set) << c.priors[0];
        EXPECT_EQ(balance.tooMuch, c.tooMuch) << c.priors[0];
        EXPECT_EQ(balance.lastText, c.last) << c.priors[0];
    }
    EXPECT_EQ(UniformPriorText(2), ".5");
    // The uniform text is cut to six decimals, so thirds do not add up to one exactly. The
    // four-group case above shows the effect: three times .333333 leaves 1E-06 for the last group.
    EXPECT_EQ(UniformPriorText(3), ".333333");
    EXPECT_EQ(UniformPriorText(5), ".2");
}

TEST(ProjectFormRules, EditModeShowsTheOpenProject) {
    ProjectInfo open;
    open.sname = "essays";
    open.path2root = "/p/";
    open.path2new = "/p/new/";
    ResetGroups(open, 3);
    open.path2train[2] = "/p/t2/";
    open.path2trial[3] = "/p/r3/";
    for (int g = 1; g <= 3; ++g) open.priors[g] = 1.0 / 3;
    open.common = 1000;
    open.rare = 40;
    open.lowinfo = static_cast<double>(0.3f);

    const ProjectForm edit = FormForProject(open, kEditProjectMode);
    EXPECT_EQ(edit.groups, 3);
    EXPECT_EQ(edit.dbKind, kSqliteKind);
    EXPECT_EQ(edit.sname, "essays");
    EXPECT_EQ(edit.train[2], "/p/t2/");
    EXPECT_EQ(edit.trial[3], "/p/r3/");
    EXPECT_EQ(edit.priors[1], ".333333");  // as a user types it
    EXPECT_EQ(edit.common, "  1000.0");
    EXPECT_EQ(edit.lowinfo, "      .30");
    EXPECT_EQ(FilteredNumberText(edit.common, false), "1000.0");
    EXPECT_EQ(FilteredNumberText(edit.rare, false), "40.0");
    EXPECT_EQ(FilteredNumberText(edit.lowinfo, true), ".30");

    // A new project starts with the open project's group count and every box empty.
    const ProjectForm fresh = FormForProject(open, kNewProjectMode);
    EXPECT_EQ(fresh.groups, 3);
    EXPECT_EQ(fresh.sname, "");
    EXPECT_EQ(fresh.priors[1], "");
    EXPECT_EQ(FormForProject(ProjectInfo{}, kNewProjectMode).groups, 2);
}

// An empty text from ApplyProjectForm means the form was accepted. The short name is trimmed, the
// root folder gains its closing slash, and the empty common and lowinfo boxes give 1000 and 0.3.
TEST(ProjectFormRules, DoneFillsTheProjectWithDefaultsAndNormalisedPriors) {
    ProjectForm form;
    form.groups = 3;
    form.sname = "  essays ";
    const std::string root = testsupport::MakeTempDir("tavolin-form-") + "root";
    form.root = root;
    // The last prior is negative, as the balance leaves it when the others exceed one. It counts
    // by its size, so the sum is 0.7 + 0.6 + 0.3 = 1.6 and the priors become 0.4375, 0.375 and
    // 0.1875.
    form.priors = {"", "0.7", "0.6", "-.3", "", ""};
    form.train[1] = "/t1";
    form.common = "";
    form.rare = "30.0";
    ProjectInfo project;
    ASSERT_EQ(ApplyProjectForm(form, project), "");
    EXPECT_EQ(project.incats, 3);
    EXPECT_EQ(project.sname, "essays");
    EXPECT_EQ(project.path2root, root + "/");
    EXPECT_EQ(project.path2train[1], "/t1");  // normalised when the file is written
    EXPECT_DOUBLE_EQ(project.priors[1], 0.7 / 1.6);
    EXPECT_DOUBLE_EQ(project.priors[3], 0.3 / 1.6);
    EXPECT_EQ(project.common, 1000);
    EXPECT_EQ(project.rare, 30);
    // The default is the float 0.3 widened to double, which differs from the double 0.3; comparing
    // with a plain 0.3 would fail.
    EXPECT_EQ(project.lowinfo, static_cast<double>(0.3f));
    EXPECT_EQ(project.dbprogram, "SQLITE");

    // With all priors empty the groups share equally, and at full precision here, not with the six
    // decimals of UniformPriorText.
    form.priors = {};
    ASSERT_EQ(ApplyProjectForm(form, project), "");
    for (int g = 1; g <= 3; ++g) EXPECT_DOUBLE_EQ(project.priors[g], 1.0 / 3);
    testsupport::RemoveTree(std::filesystem::path(root).parent_path().string());
}

class ProjectDialogCommands : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        SetWindowSystem(&ws);
        gProject = ProjectInfo{};
        gProjectDialogState = ProjectDialogState{};
        CurrentFile.clear();
        CurrentTitle.clear();
        SQL_Init();
    }
    void TearDown() override {
        SQL_Shutdown();
        SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    // The boxes of a new two-group project as a user fills them.
    ProjectForm NewForm(const std::string& sname) {
        ProjectForm form = FormForProject(gProject, kNewProjectMode);
        form.sname = sname;
        form.root = dir_ + "proj/";
        form.groups = 2;
        form.train[1] = dir_ + "t1/";
        form.train[2] = dir_ + "t2/";
        form.trial[1] = dir_ + "r1/";
        form.trial[2] = dir_ + "r2/";
        return form;
    }

    // The dialog answers with `form` pressed Done on, as many times as Done keeps it open.
    void AnswerWith(ProjectForm form) {
        // The form is captured by value, since the dialog runs only later, when a command opens it
        // and the caller's form may be gone. Each call works on a fresh copy and takes the mode
        // from the command. The answer is 1 when Done accepts the form and 0 otherwise, the same 0
        // that tests return for Cancel.
        ws.onProjectDialog = [form](int16_t mode) {
            ProjectForm f = form;
            f.mode = mode;
            return ProjectDialogDone(f) ? 1 : 0;
        };
    }

    // Gives an empty text when no box was shown, so it can be used in failure messages without
    // reading the back of an empty list.
    std::string LastBox() const { return ws.Boxes().empty() ? "" : ws.Boxes().back().text; }

    HeadlessWindowSystem ws;
};

TEST_F(ProjectDialogCommands, DoneRefusesWithTheMessageOfEachCase) {
    // Another project's database under the data source name "taken" (see the end).
    const std::string other = dir_ + "other/";
    std::filesystem::create_directories(other);
    testsupport::WriteFile(other + "taken.db", "");
    ASSERT_TRUE(RegisterDataSource("taken", other + "taken.db"));
    std::filesystem::create_directories(dir_ + "proj/");
    testsupport::WriteFile(dir_ + "proj/there.tvl", "");
    testsupport::WriteFile(dir_ + "proj/hasdb.db", "");

    const struct {
        std::string sname, root, text, title;
    } cases[] = {
        {"", dir_ + "proj/", "You need to specify a short name", "More information needed"},
        {"   ", dir_ + "proj/", "You need to specify a short name", "More information needed"},
        {"nofolder", " ", "You need to specify where to put the database",
         "More information needed"},
        {"a;b", dir_ + "proj/",
         "'a;b' cannot name a data source: use letters, digits, '_', '-' or '.'", "Tavolin"},
        {"there", dir_ + "proj/",
         "the project " + dir_ + "proj/there.tvl" +
             " exists already; use it, or remove it and its database first",
         "Tavolin"},
        {"hasdb", dir_ + "proj/",
         "the database " + dir_ + "proj/hasdb.db exists already; it may hold a trained project",
         "Tavolin"},
        {"equals", dir_ + "a=b/",
         "the folder '" + dir_ +
             "a=b/' cannot be stored in a project file: it holds '=' or a line break, or a blank "
             "at either end",
         "Tavolin"},
    };
    for (const auto& c : cases) {
        ProjectForm form = NewForm(c.sname);
        form.root = c.root;
        EXPECT_FALSE(ProjectDialogDone(form)) << c.sname;
        ASSERT_FALSE(ws.Boxes().empty());
        EXPECT_EQ(ws.Boxes().back().text, c.text);
        EXPECT_EQ(ws.Boxes().back().title, c.title);
        EXPECT_EQ(gProject.incats, 0) << "the open project stays as it was";
    }
    EXPECT_TRUE(RecentProjects().empty());

    // A short name whose data source is another project's is no refusal: the new project's
    // database gets a data source of its own, and the other keeps its.
    ProjectForm taken = NewForm("taken");
    taken.root = dir_ + "proj/";
    EXPECT_TRUE(ProjectDialogDone(taken)) << LastBox();
    EXPECT_EQ(RegisteredDatabase("taken"), other + "taken.db");
    EXPECT_EQ(RegisteredDatabase(SuffixedSourceName(gProject)), dir_ + "proj/taken.db");
}

TEST_F(ProjectDialogCommands, NewProjectCreatesOpensAndRemembersIt) {
    OnMainWindowCreate("");
    ws.PaneSetText("unsaved report");
    AnswerWith(NewForm("fresh"));

    RunCommand(kCmdNewProject);
    EXPECT_EQ(LastBox(), "Project fresh created");
    EXPECT_EQ(ws.PaneText(), "");
    EXPECT_FALSE(Modified);
    EXPECT_EQ(ws.Title(), "Tavolin - fresh");  // the title names the project it opened
    const std::string file = dir_ + "proj/fresh.tvl";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "proj/fresh.db"));
    EXPECT_NE(testsupport::ReadFile(dir_ + "proj/fresh.log").find(" Database fresh created\r\n"),
              std::string::npos);
    EXPECT_EQ(RecentProjects(), std::vector<std::string>{FoldText(file)});
    const std::string text = testsupport::ReadFile(file);
    EXPECT_NE(text.find("dbprogram=SQLITE\r\n"), std::string::npos);
    EXPECT_NE(text.find("priors1=.5\r\npath2train2="), std::string::npos);
    EXPECT_NE(text.find("common= 1000\r\nrare= 40\r\nlowinfo= .300000011920929\r\n"),
              std::string::npos)
        << text;
    for (const int32_t id : {16, 36, 42, 60, 70, 71, 74, 80, 85})
        EXPECT_TRUE(ws.MenuEnabled(id)) << id;
    EXPECT_FALSE(ws.MenuEnabled(kCmdTopArgs));

    // Database 1 is the new project's, and Done made the group folders: training goes into it.
    testsupport::WriteFile(dir_ + "t1/a.txt", "apple pear apple");
    testsupport::WriteFile(dir_ + "t2/b.txt", "cherry plum");
    RunCommand(83);
    RunCommand(kCmdTrainWords);
    ASSERT_LE(SQL_Statement(1, 1, 3, "select g1 + g2 from trainsize"), 1);
    SQL_FetchResult(1, 1, 0);
    EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 1), 2u);
}

// A cancelled New Project gives the window back as it was: its pane, its title, its file; a
// project that New Project creates is at once in the File menu.
TEST_F(ProjectDialogCommands, CancelledNewProjectKeepsTheWindowAsItWas) {
    OnMainWindowCreate("");
    AnswerWith(NewForm("kept"));
    RunCommand(kCmdNewProject);
    EXPECT_EQ(ws.Title(), "Tavolin - kept");
    EXPECT_EQ(ws.MenuText(kCmdRecentFirst), "&1 " + FoldText(dir_ + "proj/kept.tvl"));
    ws.PaneSetText("a report\r\n");
    Modified = true;

    ws.onProjectDialog = [](int16_t) { return 0; };
    RunCommand(kCmdNewProject);
    EXPECT_EQ(ws.Title(), "Tavolin - kept");
    EXPECT_EQ(ws.PaneText(), "a report\r\n");
    EXPECT_TRUE(Modified);
    EXPECT_EQ(CurrentTitle, "kept.txt");
}

TEST_F(ProjectDialogCommands, EditRewritesTheFileAndCancelChangesNothing) {
    OnMainWindowCreate("");
    AnswerWith(NewForm("edited"));
    RunCommand(kCmdNewProject);
    const std::string file = dir_ + "proj/edited.tvl";
    const std::string before = testsupport::ReadFile(file);
    const ProjectInfo opened = gProject;

    // Cancel, in either mode: the project and its file stay as they were.
    ws.onProjectDialog = [](int16_t) { return 0; };
    const size_t boxes = ws.Boxes().size();
    RunCommand(kCmdEditProject);
    EXPECT_EQ(ws.Boxes().size(), boxes);
    EXPECT_EQ(testsupport::ReadFile(file), before);
    EXPECT_EQ(gProject.path2train, opened.path2train);

    ws.onProjectDialog = [this](int16_t mode) {
        EXPECT_EQ(mode, kEditProjectMode);
        ProjectForm form = FormForProject(gProject, mode);
        EXPECT_EQ(form.sname, "edited");
        form.train[2] = dir_ + "elsewhere/";
        form.priors[1] = "0.25";
        form.priors[2] = "0.75";
        return ProjectDialogDone(form) ? 1 : 0;
    };
    RunCommand(kCmdEditProject);
    EXPECT_EQ(LastBox(), "Project edited edited");
    const std::string after = testsupport::ReadFile(file);
    EXPECT_NE(after.find("path2train2=" + dir_ + "elsewhere/\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("priors1=.25\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("priors2=.75\r\n"), std::string::npos) << after;
    EXPECT_NE(testsupport::ReadFile(dir_ + "proj/edited.log").find(" Database edited edited\r\n"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(gProject.priors[1], 0.25);
}

// A project with trained essays keeps its number of groups unless its counts are erased
// first; Done without a change keeps the priors exactly as stored.
TEST_F(ProjectDialogCommands, EditKeepsTheGroupsOfATrainedProjectUnlessErased) {
    OnMainWindowCreate("");
    AnswerWith(NewForm("grouped"));
    RunCommand(kCmdNewProject);
    const std::string file = dir_ + "proj/grouped.tvl";
    ASSERT_LE(SQL_Statement(1, 1, 3, "update trainsize set g1=3, g2=2"), 1);
    const std::string before = testsupport::ReadFile(file);

    const auto edit = [this](int16_t groups) {
        ws.onProjectDialog = [this, groups](int16_t mode) {
            ProjectForm form = FormForProject(gProject, mode);
            form.groups = groups;
            form.train[3] = dir_ + "t3/";
            form.trial[3] = dir_ + "r3/";
            return ProjectDialogDone(form) ? 1 : 0;
        };
        RunCommand(kCmdEditProject);
    };
    ws.QueueAnswer(kIdCancel);
    edit(3);
    EXPECT_NE(LastBox().find("has essays trained in its 2 groups, so the number of groups "
                             "cannot change to 3"),
              std::string::npos)
        << LastBox();
    EXPECT_EQ(gProject.incats, 2);
    EXPECT_EQ(testsupport::ReadFile(file), before);

    // Unchanged: the stored priors stay as they were, though the boxes show them rounded.
    gProject.priors[1] = 1.0 / 3;
    gProject.priors[2] = 2.0 / 3;
    edit(2);
    EXPECT_EQ(gProject.priors[1], 1.0 / 3);
    EXPECT_EQ(gProject.priors[2], 2.0 / 3);

    // Agreeing erases the counts (after its own confirmation), and then the groups change.
    ws.QueueAnswer(kIdOk);
    ws.QueueAnswer(kIdOk);
    ws.QueueAnswer(kIdNo);  // no backup copy
    edit(3);
    EXPECT_EQ(gProject.incats, 3);
    ASSERT_LE(SQL_Statement(1, 1, 3, "select g1 + g2 from trainsize"), 1);
    SQL_FetchResult(1, 1, 0);
    EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 1), 0u);
}

TEST_F(ProjectDialogCommands, OpenProjectOpensTheChosenProjectFile) {
    OnMainWindowCreate("");
    AnswerWith(NewForm("chosen"));
    RunCommand(kCmdNewProject);
    gProject = ProjectInfo{};

    ws.QueueOpenFile(dir_ + "proj/chosen.tvl");
    RunCommand(kCmdOpenProject);
    EXPECT_EQ(LastBox(), "Project chosen loaded");
    EXPECT_EQ(ws.Title(), "Tavolin - chosen");
    EXPECT_EQ(gProject.incats, 2);

    // Cancelling the save prompt ends the command and keeps the unsaved pane marked, so a
    // later close still offers to save it.
    ws.PaneAppend("report");
    ASSERT_TRUE(Modified);
    ws.QueueAnswer(kIdCancel);
    const size_t boxes = ws.Boxes().size();
    RunCommand(kCmdOpenProject);
    EXPECT_EQ(ws.Boxes().size(), boxes + 1);
    EXPECT_TRUE(Modified);
    Modified = false;

    // A file that is no project goes into the pane.
    testsupport::WriteFile(dir_ + "notes.txt", "plain notes");
    ws.QueueOpenFile(dir_ + "notes.txt");
    RunCommand(kCmdOpenProject);
    EXPECT_EQ(ws.PaneText(), "plain notes");
    EXPECT_EQ(ws.Title(), "Tavolin - notes.txt");
}

// The file name replaces the %s of the message, and an empty name is shown as (untitled), so the
// box still says what failed.
TEST_F(ProjectDialogCommands, FileErrorsNameTheFile) {
    ShowFileError("Could not write file %s", "report.txt");
    ShowFileError("Could not print file %s", "");
    ASSERT_EQ(ws.Boxes().size(), 2u);
    EXPECT_EQ(ws.Boxes()[0].text, "Could not write file report.txt");
    EXPECT_EQ(ws.Boxes()[0].title, "Tavolin");
    EXPECT_EQ(ws.Boxes()[0].icon, Icon::Warning);
    EXPECT_EQ(ws.Boxes()[1].text, "Could not print file (untitled)");
}

}  // namespace

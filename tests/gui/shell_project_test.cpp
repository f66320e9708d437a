// SPDX-License-Identifier: Apache-2.0
// The real main window started with a project file as its command line: the project opens
// before the window shows, and the first menu activation lists it as a recent project.
#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <filesystem>

#include "modal_answers.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "qt/app_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/window_system_qt.h"
#include "support/isolated_test.h"
#include "text/text_folding.h"
#include "ui/shell_state.h"

using namespace tav;

class ShellProject : public testsupport::IsolatedTest<> {};

TEST_F(ShellProject, StartsWithTheProjectNamedOnTheCommandLine) {
    ProjectInfo& p = gProject;
    p = ProjectInfo{};
    p.sname = "guiessays";
    p.path2root = dir_;
    p.dbprogram = "SQLITE";
    ResetGroups(p, 2);
    p.path2train[1] = dir_ + "t1/";
    p.path2train[2] = dir_ + "t2/";
    p.priors[1] = p.priors[2] = 0.5;
    ASSERT_TRUE(WriteProjectFile(p));
    ASSERT_TRUE(ProvisionDatabase(p));
    p = ProjectInfo{};
    const std::string path = dir_ + "guiessays.tvl";

    QtWindowSystem ws;
    SetWindowSystem(&ws);
    MenuReady = false;
    QString box;
    guitest::AnswerBox(QMessageBox::Ok, &box);
    {
        MainWindow window(ws, path);
        EXPECT_EQ(box, "Project guiessays loaded");
        EXPECT_EQ(window.windowTitle(), "Tavolin - guiessays");
        EXPECT_FALSE(window.Action(60)->isEnabled());  // nothing trained yet
        EXPECT_TRUE(window.Action(16)->isEnabled());

        QMenu* file = window.menuBar()->actions()[0]->menu();
        emit file->aboutToShow();
        const QList<QAction*> items = file->actions();
        ASSERT_GE(items.size(), 3);
        EXPECT_EQ(items[items.size() - 3]->text(), QString::fromStdString("&1 " + FoldText(path)));
        EXPECT_TRUE(items[items.size() - 2]->isSeparator());
        EXPECT_EQ(items.back()->objectName(), "id15");

        // Choosing the item opens the project again from the path in its text.
        box.clear();
        guitest::AnswerBox(QMessageBox::Ok, &box);
        items[items.size() - 3]->trigger();
        EXPECT_EQ(box, "Project guiessays loaded");

        // Score with nothing trained: refused with the reason, and nothing scored, written or
        // appended (Agreement and Charts alike).
        window.EditorPane().setPlainText("notes");
        const std::string db = testsupport::ReadFile(dir_ + "guiessays.db");
        for (const int id : {60, 76, 77}) {
            box.clear();
            guitest::AnswerBox(QMessageBox::Ok, &box);
            window.Command(id);
            EXPECT_NE(box.indexOf("has nothing trained yet"), -1) << id << box.toStdString();
        }
        EXPECT_EQ(window.EditorPane().toPlainText(), "notes");
        EXPECT_EQ(testsupport::ReadFile(dir_ + "guiessays.db"), db);
        EXPECT_FALSE(std::filesystem::exists(dir_ + "guiessays.csv"));
        EXPECT_TRUE(window.StatusLine()->text().contains("nothing trained yet"));
    }
    SetWindowSystem(nullptr);
    SQL_Shutdown();
}

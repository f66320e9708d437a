// SPDX-License-Identifier: Apache-2.0
// The real project dialog and main window, offscreen: the dialog's controls and pages, what its
// boxes do with typed text, the folder picker, and New, Edit and Cancel from the File menu on a
// real SQLite project, with the recent entry still there after a restart.
#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>

#include "commands/settings.h"
#include "modal_answers.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "project/provisioning.h"
#include "qt/app_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/project_dialog_qt.h"
#include "qt/window_system_qt.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"
#include "text/text_folding.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

// Answers the next message box with OK and keeps its title and text.
void AnswerBox(QString& seen) {
    guitest::Answer<QMessageBox>([&seen](QMessageBox* box) {
        seen = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

QLineEdit* Box(ProjectDialog& d, int id) {
    return qobject_cast<QLineEdit*>(d.Control(id));
}

void Click(ProjectDialog& d, int id) {
    qobject_cast<QAbstractButton*>(d.Control(id))->click();
}

class ProjectDialogGui : public testsupport::IsolatedTest<> {
  public:
    void SetUp() override {
        IsolatedTest::SetUp();
        // The essay folders the tests name: Done makes none without asking.
        for (const char* folder : {"t1/", "t2/", "r1/", "r2/", "other/"})
            std::filesystem::create_directories(dir_ + folder);
        SetWindowSystem(&ws);
        gProject = ProjectInfo{};
        gProjectDialogState = ProjectDialogState{};
        CurrentFile.clear();
        CurrentTitle.clear();
        MenuReady = false;
    }
    void TearDown() override {
        SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    QtWindowSystem ws;
};

TEST_F(ProjectDialogGui, HoldsEveryControlAndHidesTheGroupsBeyondTheCount) {
    ResetGroups(gProject, 3);
    ProjectDialog d(kNewProjectMode);
    EXPECT_EQ(d.windowTitle(), "New Project");
    std::vector<int> ids = {400, 410, 420, 430, 440, 450, 460, 470, 480, 490, 500, 510,
                            520, 570, 530, 550, 560, 540, 600, 610, 612, 210, 310, 412,
                            422, 432, 512, 514, 622, 614, 615, 616, 617, 618, 619, 620};
    for (int g = 1; g <= 5; ++g) {
        for (int id : {210, 220, 230, 310, 320, 330, 510, 520}) ids.push_back(g * 1000 + id);
    }
    for (int id : ids) {
        ASSERT_NE(d.Control(id), nullptr) << id;
        EXPECT_EQ(d.Control(id)->objectName(), QStringLiteral("id%1").arg(id));
    }
    EXPECT_EQ(qobject_cast<QPushButton*>(d.Control(490))->text(), "Done");
    EXPECT_EQ(qobject_cast<QRadioButton*>(d.Control(570))->text(), "SQLite");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control(570))->isChecked());

    // New Project starts with the open project's group count: rows 4 and 5 stay hidden.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control(460))->isChecked());
    auto* tabs = qobject_cast<QTabWidget*>(d.Control(510));
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->tabText(5), "Preferences");
    EXPECT_EQ(tabs->tabText(6), "Text");
    const struct {
        int tab;
        std::vector<int> rows;  // ids of group 1; the others add 1000 per group
    } pages[] = {{1, {1210, 1220, 1230}}, {2, {1310, 1320, 1330}}, {4, {1510, 1520}}};
    for (const auto& page : pages) {
        tabs->setCurrentIndex(page.tab);
        EXPECT_EQ(d.CurrentPage(), page.tab + 1);
        EXPECT_FALSE(d.Control(550)->isVisibleTo(&d));
        for (int id : page.rows) {
            for (int g = 0; g < 5; ++g) {
                EXPECT_EQ(d.Control(id + g * 1000)->isVisibleTo(&d), g < 3) << id + g * 1000;
            }
        }
    }
    // Five groups show all rows of the page in view.
    Click(d, 480);
    EXPECT_EQ(d.Groups(), 5);
    EXPECT_TRUE(d.Control(5520)->isVisibleTo(&d));
    EXPECT_FALSE(d.Control(5220)->isVisibleTo(&d));
}

// The text rules, language, stop-word file and legacy encoding share the Text page; a new
// project starts with the unicode rules, and the byte rules know English only.
TEST_F(ProjectDialogGui, TheTextPageChoosesTheTextRules) {
    ProjectDialog d(kNewProjectMode);
    auto* tabs = qobject_cast<QTabWidget*>(d.Control(510));
    tabs->setCurrentIndex(6);
    for (int id : {711, 721, 731, 732, 741}) EXPECT_TRUE(d.Control(id)->isVisibleTo(&d)) << id;
    EXPECT_FALSE(d.Control(616)->isVisibleTo(&d));
    ProjectForm form = d.Form();
    EXPECT_EQ(form.textRules, "unicode");
    EXPECT_EQ(form.language, "english");
    EXPECT_EQ(form.encoding, "WINDOWS-1252");
    auto* languages = qobject_cast<QComboBox*>(d.Control(721));
    EXPECT_EQ(languages->count(), 29);  // English and Snowball's others, Porter's among them
    languages->setCurrentText("russian");
    qobject_cast<QComboBox*>(d.Control(741))->setCurrentText("KOI8-R");
    form = d.Form();
    EXPECT_EQ(form.language, "russian");
    EXPECT_EQ(form.encoding, "KOI8-R");
    qobject_cast<QComboBox*>(d.Control(711))->setCurrentIndex(1);
    EXPECT_FALSE(d.Control(721)->isEnabled());
    EXPECT_EQ(d.Form().textRules, "bytes");
    EXPECT_EQ(d.Form().language, "english");
}

TEST_F(ProjectDialogGui, NumberBoxesFollowTheirRulesAsTheUserTypes) {
    const struct {
        int groups;
        std::vector<std::pair<int, QString>> typed;  // box, keys
        std::vector<std::pair<int, QString>> boxes;  // box, text afterwards
        QString message;
    } cases[] = {
        {3, {{1520, "0.6"}}, {{1520, "0.6"}, {3520, ".4"}}, ""},
        {3,
         {{1520, "0.7"}, {2520, "0.6"}},
         {{3520, "-.3"}},
         "Set priors: The priors must be positive, < 1.0, and sum to 1.0"},
        {3, {{1520, "1.5"}}, {{1520, ".5"}, {3520, ".5"}}, ""},
        {2, {{1520, "x.2"}}, {{1520, ".2"}, {2520, ".8"}}, ""},
        {2, {{2520, "7"}}, {{2520, "7"}, {1520, ""}}, ""},  // the last group's box is free
        {2, {{616, "1a2"}, {618, "3,5"}, {620, "5"}}, {{616, "12"}, {618, "35"}, {620, ""}}, ""},
        {2, {{620, ".25"}}, {{620, ".25"}}, ""},
    };
    for (const auto& c : cases) {
        ProjectDialog d(kNewProjectMode);
        Click(d, c.groups * 10 + 430);
        QString message;
        if (!c.message.isEmpty()) AnswerBox(message);
        for (const auto& [id, keys] : c.typed) QTest::keyClicks(Box(d, id), keys);
        for (const auto& [id, text] : c.boxes) EXPECT_EQ(Box(d, id)->text(), text) << id;
        EXPECT_EQ(message, c.message);
    }

    ProjectDialog d(kNewProjectMode);
    Click(d, 460);
    Click(d, 514);  // Set uniform
    for (int g = 1; g <= 3; ++g) EXPECT_EQ(Box(d, g * 1000 + 520)->text(), ".333333");
    Click(d, 614);  // Use Defaults
    EXPECT_EQ(Box(d, 616)->text(), "1000.0");
    EXPECT_EQ(Box(d, 618)->text(), "30.0");
    EXPECT_EQ(Box(d, 620)->text(), "0.30");
}

TEST_F(ProjectDialogGui, BrowseStartsInTheLastFolderAndCancelKeepsTheBox) {
    const std::string chosen = dir_ + "essays";
    std::filesystem::create_directories(chosen);
    gProjectDialogState.lastFolder = dir_;
    ProjectDialog d(kNewProjectMode);
    QString startedIn;
    guitest::Answer<QFileDialog>([&](QFileDialog* picker) {
        startedIn = picker->directory().absolutePath();
        EXPECT_EQ(picker->windowTitle(), "Select Directory");
        picker->setDirectory(QString::fromStdString(chosen));
        QMetaObject::invokeMethod(picker, "accept");
    });
    Click(d, 1230);
    EXPECT_EQ(startedIn.toStdString() + "/", dir_);
    EXPECT_EQ(Box(d, 1220)->text().toStdString(), chosen + "/");
    EXPECT_EQ(gProjectDialogState.lastFolder, chosen);

    guitest::Answer<QFileDialog>([&](QFileDialog* picker) {
        startedIn = picker->directory().absolutePath();
        picker->reject();
    });
    Click(d, 560);
    EXPECT_EQ(startedIn.toStdString(), chosen);
    EXPECT_EQ(Box(d, 550)->text(), "");
}

// The Database page's server kinds: the short name names an existing data source of a
// throw-away server (scripts/test-servers.sh), which gets the tables; no SQLite file is made.
void NewProjectOnServer(ProjectDialogGui& test, const char* variable, const char* dsn, int kindId,
                        const char* dbprogram) {
    const char* connect = std::getenv(variable);
    if (!connect || !*connect) GTEST_SKIP() << variable << " is not set";
    testsupport::SharedOdbcEnv().AddDsn(dsn, connect);
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(1, std::string("DSN=") + dsn, prompt), 1) << SQL_ErrorQuickAll();
    for (const char* t : {"run1", "stem", "calib", "trainsize", "model", "probstamp"})
        SQL_Statement(1, 1, 3, std::string("DROP TABLE IF EXISTS ") + t);
    SQL_CloseDatabase(1);
    SQL_ErrorClearAll();

    // The dialog filled for a project in `folder` on the data source.
    auto fill = [&](ProjectDialog* d, const std::string& folder) {
        Box(*d, 440)->setText(dsn);
        Box(*d, 550)->setText(QString::fromStdString(folder));
        for (int g = 1; g <= 2; ++g) {
            const QString n = QString::number(g);
            Box(*d, g * 1000 + 220)->setText(QString::fromStdString(test.dir_) + "t" + n + "/");
            Box(*d, g * 1000 + 320)->setText(QString::fromStdString(test.dir_) + "r" + n + "/");
        }
        Click(*d, kindId);
    };
    const std::string root = test.dir_ + "server/";
    QString message;
    MainWindow window(test.ws, "");
    guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
        fill(d, root);
        AnswerBox(message);
        Click(*d, 490);
    });
    window.Action(10)->trigger();
    EXPECT_EQ(message, QString("Tavolin: Project ") + dsn + " created");
    const std::string text = testsupport::ReadFile(root + dsn + ".tvl");
    EXPECT_NE(text.find(std::string("dbprogram=") + dbprogram + "\r\n"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(root + dsn + ".db"));
    ASSERT_LE(SQL_Statement(1, 1, 3, "select count(*) from trainsize"), 1);  // database 1

    // A second user's New on the same data source: "Open a project on a server" gives them a
    // project file of their own for the tables that are there.
    const std::string second = test.dir_ + "second/";
    QString question;
    message.clear();
    guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
        fill(d, second);
        guitest::Answer<QMessageBox>([&](QMessageBox* box) {
            question = box->windowTitle() + ": " + box->text();
            AnswerBox(message);
            box->button(QMessageBox::Ok)->click();
        });
        Click(*d, 490);
    });
    window.Action(10)->trigger();
    EXPECT_TRUE(question.startsWith(QString("Open a project on a server: The data source ") + dsn +
                                    " holds a Tavolin project already."))
        << question.toStdString();
    EXPECT_EQ(message, QString("Tavolin: Project ") + dsn + " created");
    const std::string joined = testsupport::ReadFile(second + dsn + ".tvl");
    EXPECT_NE(joined.find(std::string("dbprogram=") + dbprogram + "\r\n"), std::string::npos)
        << joined;
    for (const char* t : {"run1", "stem", "calib", "trainsize", "model", "probstamp"})
        SQL_Statement(1, 1, 3, std::string("DROP TABLE IF EXISTS ") + t);
}

TEST_F(ProjectDialogGui, NewProjectOnAPostgresDataSource) {
    NewProjectOnServer(*this, "ODELIX_PG_CONNECT", "gui_pg", 571, "POSTGRESQL");
}

TEST_F(ProjectDialogGui, NewProjectOnAMariadbDataSource) {
    NewProjectOnServer(*this, "ODELIX_MARIADB_CONNECT", "gui_my", 572, "MARIADB");
}

// New, Done, Edit, Cancel and a restart, as a user goes through them.
TEST_F(ProjectDialogGui, NewEditCancelAndTheRecentItemAfterARestart) {
    const std::string root = dir_ + "proj/";
    const std::string file = root + "guinew.tvl";
    QString message;
    {
        MainWindow window(ws, "");
        guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
            EXPECT_EQ(d->windowTitle(), "New Project");
            Click(*d, 490);  // Done with nothing filled in
            Box(*d, 440)->setText("guinew");
            Box(*d, 550)->setText(QString::fromStdString(root));
            for (int g = 1; g <= 2; ++g) {
                const QString n = QString::number(g);
                Box(*d, g * 1000 + 220)->setText(QString::fromStdString(dir_) + "t" + n + "/");
                Box(*d, g * 1000 + 320)->setText(QString::fromStdString(dir_) + "r" + n + "/");
            }
            AnswerBox(message);
            Click(*d, 490);
        });
        QString refusal;
        AnswerBox(refusal);
        window.Action(10)->trigger();
        EXPECT_EQ(refusal, "More information needed: You need to specify a short name");
        EXPECT_EQ(message, "Tavolin: Project guinew created");
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(root + "guinew.db"));
        EXPECT_EQ(RecentProjects(), std::vector<std::string>{FoldText(file)});
        // The title names the new project, and the File menu lists it at once.
        EXPECT_EQ(window.windowTitle(), "Tavolin - guinew");
        ASSERT_NE(window.Action(201), nullptr);
        EXPECT_EQ(window.Action(201)->text(), QString::fromStdString("&1 " + FoldText(file)));
        EXPECT_TRUE(window.Action(16)->isEnabled());
        // A new project has nothing to score yet, and Score's tip says what comes first.
        EXPECT_FALSE(window.Action(60)->isEnabled());
        EXPECT_TRUE(window.Action(60)->toolTip().startsWith("Nothing is trained yet"));
        EXPECT_FALSE(window.Action(73)->isEnabled());
        ASSERT_LE(SQL_Statement(1, 1, 3, "select count(*) from trainsize"), 1);  // database 1

        // Edit: the short name is grayed; a folder and a prior change.
        guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edit Project");
            EXPECT_FALSE(Box(*d, 440)->isEnabled());
            EXPECT_EQ(Box(*d, 440)->text(), "guinew");
            EXPECT_EQ(Box(*d, 1520)->text(), ".5");
            EXPECT_EQ(Box(*d, 616)->text(), "1000.0");
            Box(*d, 2320)->setText(QString::fromStdString(dir_) + "other/");
            Box(*d, 1520)->clear();
            QTest::keyClicks(Box(*d, 1520), "0.2");  // group 2 takes the rest
            AnswerBox(message);
            Click(*d, 490);
        });
        window.Action(16)->trigger();
        EXPECT_EQ(message, "Tavolin: Project guinew edited");
        const std::string edited = testsupport::ReadFile(file);
        EXPECT_NE(edited.find("path2trial2=" + dir_ + "other/\r\n"), std::string::npos) << edited;
        EXPECT_NE(edited.find("priors1=.2\r\n"), std::string::npos) << edited;
        EXPECT_NE(edited.find("priors2=.8\r\n"), std::string::npos) << edited;

        // Cancel after a Done that stopped: nothing of the dialog reaches the project.
        const ProjectInfo before = gProject;
        guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
            Click(*d, 480);
            Box(*d, 2320)->setText("/nowhere/");
            QString stop;
            AnswerBox(stop);
            Box(*d, 550)->clear();
            Click(*d, 490);
            EXPECT_EQ(stop,
                      "More information needed: You need to specify where to put the database");
            Click(*d, 500);
        });
        window.Action(16)->trigger();
        EXPECT_EQ(gProject.incats, before.incats);
        EXPECT_EQ(gProject.path2trial, before.path2trial);
        EXPECT_EQ(testsupport::ReadFile(file), edited);
    }
    SQL_CloseDatabase(1);

    // A restart: the File menu lists the project, and its item opens it.
    MenuReady = false;
    MainWindow again(ws, "");
    QMenu* fileMenu = again.menuBar()->actions()[0]->menu();
    emit fileMenu->aboutToShow();
    ASSERT_NE(again.Action(201), nullptr);
    EXPECT_EQ(again.Action(201)->text(), QString::fromStdString("&1 " + FoldText(file)));
    AnswerBox(message);
    again.Action(201)->trigger();
    EXPECT_EQ(message, "Tavolin: Project guinew loaded");
    SQL_Shutdown();
}

}  // namespace

// A server-kind New that the data source refuses (here it is a SQLite file) tries it on
// database 1: the open project gets its database back and still answers its commands.
TEST_F(ProjectDialogGui, ARefusedServerNewKeepsTheOpenProject) {
    const std::string root = dir_ + "proj/";
    ProjectInfo& p = gProject;
    p.sname = "guikeep";
    p.path2root = root;
    p.dbprogram = kSqliteKind;
    ResetGroups(p, 2);
    for (int g = 1; g <= 2; ++g) {
        p.path2train[g] = dir_ + "t" + std::to_string(g) + "/";
        p.path2trial[g] = dir_ + "r" + std::to_string(g) + "/";
        p.priors[g] = 0.5;
    }
    std::filesystem::create_directories(root);
    ASSERT_TRUE(WriteProjectFile(p));
    ASSERT_TRUE(ProvisionDatabase(p));
    testsupport::WriteFile(dir_ + "other.db", testsupport::ReadFile(root + "guikeep.db"));
    testsupport::SharedOdbcEnv().AddSqliteDsn("guiother", dir_ + "other.db");
    p = ProjectInfo{};

    QString loaded, refusal;
    AnswerBox(loaded);
    MainWindow window(ws, root + "guikeep.tvl");
    EXPECT_EQ(loaded, "Tavolin: Project guikeep loaded");
    guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
        Box(*d, 440)->setText("guiother");
        Box(*d, 550)->setText(QString::fromStdString(dir_ + "server/"));
        for (int g = 1; g <= 2; ++g) {
            const QString n = QString::number(g);
            Box(*d, g * 1000 + 220)->setText(QString::fromStdString(dir_) + "t" + n + "/");
            Box(*d, g * 1000 + 320)->setText(QString::fromStdString(dir_) + "r" + n + "/");
        }
        Click(*d, 571);  // PostgreSQL
        AnswerBox(refusal);
        Click(*d, 490);
        Click(*d, 500);  // Cancel after the refusal
    });
    window.Action(10)->trigger();
    EXPECT_TRUE(refusal.contains("is not a PostgreSQL or MariaDB database") ||
                refusal.contains("is a SQLite database"))
        << refusal.toStdString();
    EXPECT_EQ(gProject.sname, "guikeep");
    ASSERT_TRUE(window.Action(74)->isEnabled());
    window.Action(74)->trigger();  // the statistics of the open project
    const std::string pane = ws.PaneText();
    EXPECT_NE(pane.find("Database Statistics  Project guikeep"), std::string::npos) << pane;
    EXPECT_NE(pane.find(" Total "), std::string::npos) << pane;
    EXPECT_LE(SQL_Statement(1, 1, 3, "select count(*) from trainsize"), 1);
    SQL_CloseDatabase(1);
    SQL_Shutdown();
}

// Logout or shutdown with a modified pane: the session manager's commit request asks the save
// prompt, and Cancel keeps the session from ending.
TEST_F(ProjectDialogGui, TheSessionsEndAsksToSaveTheModifiedPane) {
    MainWindow window(ws, "");
    window.EditorPane().setPlainText("notes not saved yet");
    ASSERT_TRUE(Modified);
    QString asked;
    guitest::Answer<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(window.CommitData(true));
    EXPECT_EQ(asked, "Save current changes in " + QString::fromStdString(kUntitled) + "?");
    EXPECT_TRUE(Modified);
    // A manager that lets no program ask ends the session without a prompt.
    EXPECT_TRUE(window.CommitData(false));
    SQL_Shutdown();
}

// Done with a training folder that does not exist asks before making it; Cancel makes nothing
// and keeps the dialog open.
TEST_F(ProjectDialogGui, DoneAsksBeforeMakingAMissingFolder) {
    const std::string root = dir_ + "proj/";
    const std::string missing = dir_ + "typo/";
    QString asked, created;
    bool madeAfterCancel = true;
    MainWindow window(ws, "");
    guitest::Answer<ProjectDialog>([&](ProjectDialog* d) {
        Box(*d, 440)->setText("guiask");
        Box(*d, 550)->setText(QString::fromStdString(root));
        Box(*d, 1220)->setText(QString::fromStdString(missing));
        Box(*d, 2220)->setText(QString::fromStdString(dir_) + "t2/");
        Box(*d, 1320)->setText(QString::fromStdString(dir_) + "r1/");
        Box(*d, 2320)->setText(QString::fromStdString(dir_) + "r2/");
        guitest::Answer<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        Click(*d, 490);
        madeAfterCancel = std::filesystem::exists(missing);
        guitest::Answer<QMessageBox>([&](QMessageBox* box) {
            box->button(QMessageBox::Ok)->click();
            AnswerBox(created);
        });
        Click(*d, 490);
    });
    window.Action(10)->trigger();
    EXPECT_EQ(asked, QString::fromStdString("Create folder " + missing + "?"));
    EXPECT_FALSE(madeAfterCancel);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_EQ(created, "Tavolin: Project guiask created");
    SQL_CloseDatabase(1);
    SQL_Shutdown();
}

// SPDX-License-Identifier: Apache-2.0
// Every window the program opens (help, charts, the essay viewer, the error list and the
// dialogs): it opens whole on a 1024 by 768 screen even when its owner sits low and to the
// right, has a button that closes it, and closes on Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "commands/cross_validation.h"
#include "project/project_form.h"
#include "qt/chart_window_qt.h"
#include "qt/cross_validate_dialog_qt.h"
#include "qt/error_list_window_qt.h"
#include "qt/essay_viewer_qt.h"
#include "qt/help_window_qt.h"
#include "qt/project_dialog_qt.h"
#include "qt/scoring_options_dialog_qt.h"
#include "qt/window_system_qt.h"
#include "scoring/error_list.h"
#include "scoring/run_record.h"
#include "support/odbc_env.h"
#include "ui/window_system.h"

using namespace tav;

namespace {

// A table of cases feeds a single loop: each case builds and shows one window for a given owner
// and names the button that closes it. The loop gives every case a fresh owner, waits until the
// window has settled, checks its frame and its button, sends Escape and deletes it. The help page
// is found from this source file's own path, so the test needs the source tree at hand.
const std::string kSource = __FILE__;
// Keeps what stands before the last "/tests/", so /src/tests/gui/x.cpp leads to
// /src/app/resources/tavolin.html. It relies on kSource being initialised first, which the order
// in the file ensures.
const std::string kHelpPage =
    kSource.substr(0, kSource.rfind("/tests/")) + "/app/resources/tavolin.html";

// The window comes back already shown and belongs to the caller, who deletes it. closeText is
// written without the & of the button's shortcut.
struct Case {
    const char* name;
    std::function<QWidget*(QWidget& owner)> open;
    const char* closeText;
};

ScoringRunRecord SmallRun() {
    ScoringRunRecord run;
    run.what = 1;
    run.groups = 2;
    // The closing list of each essay has one number per group, so its length goes with groups.
    run.essays = {{"a.txt", 1, 1, {0.9, 0.1}}, {"b.txt", 2, 1, {0.6, 0.4}}};
    return run;
}

}  // namespace

TEST(WindowFrames, EachWindowOpensWholeHasCloseAndClosesOnEscape) {
    const std::string dir = testsupport::MakeTempDir("tavolin-frames-");
    testsupport::WriteFile(dir + "essay.txt", "apple pear apple");
    QtWindowSystem ws;
    SetWindowSystem(&ws);
    // Declared outside the loop because the error list case refers to it when its window is
    // opened.
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    list.Add(dir + "essay.txt", "   2    1   99.00    1.00");
    const Case cases[] = {
        {"help",
         [](QWidget& owner) {
             auto* help = new HelpWindow(&owner);
             help->ShowPage(QString::fromStdString(kHelpPage));
             return help;
         },
         "Close"},
        {"charts",
         [](QWidget& owner) {
             auto* charts = new ChartWindow(&owner);
             charts->ShowRun(SmallRun(), "last run");
             return charts;
         },
         "Close"},
        {"essay viewer",
         [&dir](QWidget& owner) -> QWidget* {
             return OpenEssayViewer(dir + "essay.txt", "group 2, predicted 1", &owner);
         },
         "Close"},
        {"project dialog",
         [](QWidget& owner) {
             auto* dialog = new ProjectDialog(kNewProjectMode, &owner);
             dialog->show();
             return dialog;
         },
         "Cancel"},
        {"scoring options",
         [](QWidget&) {
             auto* dialog = new ScoringOptionsDialog(ScoringOptions{}, "essays");
             dialog->show();
             return dialog;
         },
         "Cancel"},
        {"cross-validation",
         [](QWidget& owner) {
             auto* dialog = new CrossValidateDialog(CrossValidationSettings{}, &owner);
             dialog->show();
             return dialog;
         },
         "Cancel"},
        {"error list",
         [&list](QWidget& owner) {
             auto* errors = new ErrorListWindow(list, 2, 2, &owner);
             errors->show();
             return errors;
         },
         "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        // The owner ends at 980 by 740, only 44 and 28 pixels from the screen's edges. A window
        // centred on it would run off if wider than 648 or higher than 416.
        owner.setGeometry(420, 380, 560, 360);  // low and to the right
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QWidget* window = c.open(owner);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(120);  // placed again once framed
        const QRect screen = window->screen()->availableGeometry();
        // On a screen of another size the containment check below would not prove what it is meant
        // to.
        ASSERT_EQ(screen.size(), QSize(1024, 768));
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        bool hasClose = false;
        for (const QPushButton* b : window->findChildren<QPushButton*>()) {
            // findChildren also reaches buttons inside child windows, so the button's own window
            // is compared.
            if (b->window() == window && QString(b->text()).remove('&') == c.closeText &&
                b->isVisible())
                hasClose = true;
        }
        EXPECT_TRUE(hasClose);
        window->activateWindow();
        QTest::qWait(0);
        // Keys go to the widget with the focus, as they do for a user, so Escape must work from
        // there too.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        // Escape only hides the window; it is deleted here, before its owner goes out of scope.
        delete window;
    }
    SetWindowSystem(nullptr);
    testsupport::RemoveTree(dir);
}

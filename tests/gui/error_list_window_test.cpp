// SPDX-License-Identifier: Apache-2.0
// The error list window on its own: captions and buttons of Trial and Train runs, every column
// readable at its first size and every entry reachable by scrolling, the entries that start
// checked, Select All, Untrain's answer, and a click on a path opening the essay.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "modal_answers.h"
#include "pictures/run_charts.h"
#include "qt/dialog_units_qt.h"
#include "qt/error_list_window_qt.h"
#include "qt/essay_viewer_qt.h"
#include "qt/window_place_qt.h"
#include "qt/window_system_qt.h"
#include "scoring/run_record.h"
#include "support/odbc_env.h"
#include "ui/window_system.h"

using namespace tav;

namespace {

MisclassificationList List(int count) {
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    for (int i = 1; i <= count; ++i) {
        // Entry 2 has a group at 99.10 percent, the others stay below 98.
        const std::string detail =
            i == 2 ? "   1    2    0.90   99.10" : "   2    1   97.99    2.01";
        list.Add("/essays/e" + std::to_string(i) + ".txt", detail);
    }
    return list;
}

template <class T>
T* Find(QWidget& w, int id) {
    return w.findChild<T*>(QStringLiteral("id%1").arg(id));
}

}  // namespace

TEST(ErrorListWindow, TrialRunShowsOnlyOkAndAnswersNothing) {
    MisclassificationList list = List(3);
    ErrorListWindow window(list, 1, 2, nullptr);
    EXPECT_EQ(window.windowTitle(), "Tavolin - error analysis");
    EXPECT_EQ(Find<QPushButton>(window, 502)->text(), "Ok");
    EXPECT_EQ(Find<QPushButton>(window, 500), nullptr);
    EXPECT_EQ(Find<QCheckBox>(window, 1000), nullptr);
    EXPECT_EQ(Find<QCheckBox>(window, 1001), nullptr);
    EXPECT_EQ(Find<QLabel>(window, 2003)->text(), "/essays/e3.txt");
    EXPECT_EQ(Find<QLabel>(window, 3003)->text(), "   2    1   97.99    2.01");
    EXPECT_EQ(Find<QLabel>(window, 503)->text(), " File (Point and click to view)");
    EXPECT_EQ(Find<QLabel>(window, 504)->text(), "True Pred");
    EXPECT_EQ(Find<QLabel>(window, 506)->text(), "Category Probability");
    EXPECT_EQ(Find<QLabel>(window, 508)->text(), " 1");
    EXPECT_EQ(Find<QLabel>(window, 509)->text(), " 2");
    EXPECT_EQ(Find<QLabel>(window, 510), nullptr);
    guitest::Answer<ErrorListWindow>(
        [](ErrorListWindow& w) { Find<QPushButton>(w, 502)->click(); });
    EXPECT_EQ(RunModal(window), 0);
    EXPECT_EQ(list.paths[0], "/essays/e1.txt");
}

TEST(ErrorListWindow, TrainRunChecksConfidentEntriesAndUntrainsTheChecked) {
    QtWindowSystem ws;
    SetWindowSystem(&ws);
    MisclassificationList list = List(5);
    ErrorListWindow window(list, 2, 2, nullptr);
    EXPECT_EQ(window.windowTitle(), "Tavolin - select files to remove");
    EXPECT_EQ(Find<QPushButton>(window, 502)->text(), "Cancel");
    EXPECT_EQ(Find<QPushButton>(window, 500)->text(), "Untrain");
    EXPECT_EQ(Find<QCheckBox>(window, 1000)->text(), "Select All");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Find<QCheckBox>(window, 1000 + i)->isChecked(), i == 2);

    // The rows ticked in advance are explained above them, and Select All shows that some are.
    EXPECT_TRUE(
        Find<QLabel>(window, 507)
            ->text()
            .startsWith(
                "1 of 5 essays are ticked in advance: the model put them in another group with a "
                "probability of 98 % or more"));
    EXPECT_EQ(Find<QCheckBox>(window, 1000)->checkState(), Qt::PartiallyChecked);

    // Select All sets every entry to its own state, both ways, and follows the rows.
    Find<QCheckBox>(window, 1000)->click();
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Find<QCheckBox>(window, 1000 + i)->isChecked());
    EXPECT_EQ(Find<QCheckBox>(window, 1000)->checkState(), Qt::Checked);
    Find<QCheckBox>(window, 1000)->click();
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(Find<QCheckBox>(window, 1000 + i)->isChecked());
    EXPECT_EQ(Find<QCheckBox>(window, 1000)->checkState(), Qt::Unchecked);

    QString said;
    guitest::Answer<ErrorListWindow>([](ErrorListWindow& w) {
        // Nothing checked: the message, and the list stays open.
        Find<QPushButton>(w, 500)->click();
        EXPECT_TRUE(w.isVisible());
        Find<QCheckBox>(w, 1002)->click();
        Find<QCheckBox>(w, 1005)->click();
        Find<QPushButton>(w, 500)->click();
    });
    guitest::AnswerBox(QMessageBox::Ok, &said);
    EXPECT_EQ(RunModal(window), 1);
    EXPECT_EQ(Find<QCheckBox>(window, 1000)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(said, "Nothing checked");
    EXPECT_EQ(list.paths, (std::vector<std::string>{"  /essays/e2.txt", "  /essays/e5.txt"}));
    SetWindowSystem(nullptr);
}

TEST(ErrorListWindow, CancelAndTheCloseBoxAnswerNothing) {
    for (const bool closeBox : {false, true}) {
        MisclassificationList list = List(2);
        ErrorListWindow window(list, 2, 2, nullptr);
        guitest::Answer<ErrorListWindow>([closeBox](ErrorListWindow& w) {
            if (closeBox) {
                w.close();
            } else {
                Find<QPushButton>(w, 502)->click();
            }
        });
        EXPECT_EQ(RunModal(window), 0);
        EXPECT_EQ(list.paths[1], "/essays/e2.txt");
    }
}

// At its first size on a 1024 by 768 screen every column is in the window and the rows can be
// told apart: long paths that differ only at their end lose their middle, not their end.
TEST(ErrorListWindow, EveryColumnAndEveryPathIsReadableAtItsFirstSize) {
    const std::string folder =
        "/home/teacher/essays/2026/autumn-term/class-b/training-essays/group-2-computer/";
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    for (int i = 1; i <= 3; ++i) {
        list.Add(folder + "essay-number-000" + std::to_string(i) + ".txt",
                 "   2    1   20.00   30.00   10.00   20.00   20.00");
    }
    ErrorListWindow window(list, 1, 5, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    EXPECT_LE(window.frameGeometry().height(), screen.height());

    QWidget* viewport = window.Area()->viewport();
    const auto inView = [viewport](QWidget* w) {
        const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
        return viewport->rect().contains(r);
    };
    for (int g = 1; g <= 5; ++g) EXPECT_TRUE(inView(Find<QLabel>(window, 507 + g))) << g;
    std::set<QString> shown;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(inView(Find<QLabel>(window, 3000 + i))) << i;
        EXPECT_TRUE(inView(Find<QLabel>(window, 2000 + i))) << i;
        EXPECT_TRUE(window.ShownPath(i).endsWith(QString("000%1.txt").arg(i))) << i;
        EXPECT_EQ(Find<QLabel>(window, 2000 + i)->toolTip(),
                  QString::fromStdString(list.paths[i - 1]));
        shown.insert(window.ShownPath(i));
    }
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(window.Area()->horizontalScrollBar()->isVisible());

    // A narrower window keeps every group and gives up the middle of the paths; a wider one
    // gives the path column the room.
    window.resize(560, window.height());
    QApplication::processEvents();
    for (int g = 1; g <= 5; ++g) EXPECT_TRUE(inView(Find<QLabel>(window, 507 + g))) << g;
    EXPECT_TRUE(window.ShownPath(1).contains(QChar(0x2026))) << window.ShownPath(1).toStdString();
    EXPECT_TRUE(window.ShownPath(1).endsWith("0001.txt"));
    const int narrow = Find<QLabel>(window, 2001)->width();
    window.resize(1000, window.height());
    QApplication::processEvents();
    EXPECT_GT(Find<QLabel>(window, 2001)->width(), narrow);
}

TEST(ErrorListWindow, ManyEntriesScrollToTheLast) {
    MisclassificationList list = List(120);
    ErrorListWindow window(list, 2, 3, nullptr);
    window.show();
    QApplication::processEvents();
    QScrollBar* bar = window.Area()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QLabel* last = Find<QLabel>(window, 2120);
    const QPoint seen = last->mapTo(window.Area()->viewport(), QPoint(0, last->height() - 1));
    EXPECT_TRUE(window.Area()->viewport()->rect().contains(seen));
}

// A click on a path opens the essay in the program's own viewer, and the list stays open; a
// file that cannot be read is named in a message box with the reason.
TEST(ErrorListWindow, ClickOnAPathOpensTheEssay) {
    QtWindowSystem ws;
    SetWindowSystem(&ws);
    const std::string dir = testsupport::MakeTempDir("tavolin-gui-errors-");
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    testsupport::WriteFile(dir + "e1.txt", "Une \xC3\xA9l\xC3\xA8ve lit.\r\nSecond line.");
    list.Add(dir + "e1.txt", "   2    1   97.99    2.01");
    list.Add(dir + "missing.txt", "   1    2    0.90   99.10");
    ErrorListWindow window(list, 1, 2, nullptr);
    window.show();
    QLabel* path = Find<QLabel>(window, 2001);
    EXPECT_EQ(path->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(path->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QTest::mouseClick(path, Qt::LeftButton);
    auto* viewer = window.findChild<EssayViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(),
              QString::fromStdString("Tavolin - " + dir + "e1.txt - group 2, predicted 1"));
    EXPECT_EQ(viewer->Essay()->toPlainText(),
              QString::fromUtf8("Une \xC3\xA9l\xC3\xA8ve lit.\nSecond line."));
    EXPECT_TRUE(viewer->Essay()->isReadOnly());
    EXPECT_TRUE(window.isVisible());  // the list stays open

    QString said;
    guitest::AnswerBox(QMessageBox::Ok, &said);
    QTest::mouseClick(Find<QLabel>(window, 2002), Qt::LeftButton);
    EXPECT_TRUE(said.startsWith(
        QString::fromStdString("The essay " + dir + "missing.txt cannot be read: ")))
        << said.toStdString();
    EXPECT_EQ(window.findChildren<EssayViewer*>().size(), 1);
    SetWindowSystem(nullptr);
    testsupport::RemoveTree(dir);
}

// Where a window goes beside another: right, below, left or above, the first side that holds it
// whole; else the side with the most room, cut to it. Never over the other window.
TEST(PlaceBeside, TheFirstSideThatHoldsTheWindow) {
    const QRect area(0, 0, 1024, 768);
    const struct {
        QRect anchor;
        QSize frame;
        QRect place;
    } cases[] = {
        {{20, 20, 400, 350}, {300, 250}, {428, 20, 300, 250}},     // right
        {{600, 20, 400, 350}, {300, 250}, {600, 378, 300, 250}},   // below
        {{600, 400, 400, 350}, {300, 250}, {292, 400, 300, 250}},  // left
        {{20, 400, 1000, 350}, {300, 250}, {20, 142, 300, 250}},   // above
        {{200, 100, 700, 600}, {300, 250}, {0, 100, 192, 250}},    // no side: the widest, cut
    };
    for (const auto& c : cases) {
        const QRect got = BesideRect(c.anchor, c.frame, area, 8);
        EXPECT_EQ(got, c.place) << got.x() << "," << got.y() << " " << got.width() << "x"
                                << got.height();
        EXPECT_FALSE(got.intersects(c.anchor));
        EXPECT_TRUE(area.contains(got));
    }
}

// An essay whose groups tie is shown as undecided, and the list says how many there are; the
// heat map of such a run counts it in no cell.
TEST(ErrorListWindow, TiedEssaysAreUndecided) {
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    list.Add("/essays/tie.txt", "   2    1   33.33   33.33   33.33");
    list.Add("/essays/wrong.txt", "   3    1   60.00   30.00   10.00");
    ErrorListWindow window(list, 1, 3, nullptr);
    EXPECT_TRUE(Find<QLabel>(window, 3001)->text().endsWith("undecided"));
    EXPECT_FALSE(Find<QLabel>(window, 3002)->text().contains("undecided"));
    EXPECT_EQ(Find<QLabel>(window, 505)->text(),
              "1 of the 2 essays are undecided: every group is equally likely for them.");

    ScoringRunRecord run;
    run.what = 1;
    run.groups = 3;
    run.essays = {{"tie.txt", 2, 1, {1.0 / 3, 1.0 / 3, 1.0 / 3}}, {"a.txt", 1, 1, {0.8, 0.1, 0.1}}};
    EXPECT_TRUE(Undecided(run.essays[0]));
    EXPECT_FALSE(Undecided(run.essays[1]));
    const std::vector<NamedChart> charts = RunCharts(run);
    EXPECT_TRUE(charts.front().chart->title().contains("1 undecided"));
}

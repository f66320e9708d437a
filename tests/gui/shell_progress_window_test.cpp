// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "qt/progress_window_qt.h"
#include "qt/window_system_qt.h"
#include "ui/progress.h"

using namespace tav;

namespace {

// Drives the PROGRESS_ calls against real Qt windows and checks the widgets behind each handle.
// The fixture keeps its own QtWindowSystem installed for the length of a test, so ws.Progress can
// turn a handle from PROGRESS_INIT into its window until PROGRESS_SHUTDOWN. Controls are found by
// object name, and simulated clicks and keys play the user, whose wish to stop is read back
// through PROGESS_IS_CANCELLED.
class ShellProgressWindow : public ::testing::Test {
  protected:
    // Members are built before this body runs, so ws is complete here although it is declared
    // further down.
    ShellProgressWindow() { SetWindowSystem(&ws); }
    ~ShellProgressWindow() override { SetWindowSystem(nullptr); }
    QtWindowSystem ws;
};

TEST_F(ShellProgressWindow, HasItsControlsAndStaysOnTop) {
    const int32_t h = PROGRESS_INIT(0, "Training words");
    ProgressWindow* w = ws.Progress(h);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Training words");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* bar = w->findChild<QProgressBar*>("id300");
    auto* status = w->findChild<QLabel*>("id301");
    auto* mark = w->findChild<QLabel*>("id302");
    auto* cancel = w->findChild<QPushButton*>("id2");
    ASSERT_TRUE(bar && status && mark && cancel);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(status->text(), "");
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(cancel->text(), "&Cancel");
    // 200 by 85 dialog units.
    const QFontMetrics m(w->font());
    // A dialog unit is a quarter of the average character width across and an eighth of the
    // character height down. Multiplying first keeps the fraction: a width of 7 gives 1400 / 4 =
    // 350, while 7 / 4 taken first would give only 200.
    EXPECT_EQ(w->width(), 200 * m.averageCharWidth() / 4);
    EXPECT_EQ(w->height(), 85 * m.height() / 8);

    // QProgressBar ignores a value outside its range, so 150 showing as 100 and -5 as 0 means the
    // value was clamped before it reached the bar.
    PROGRESS_SET(h, 150, "file 3 of 3");
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(status->text(), "file 3 of 3");
    PROGRESS_SET(h, -5, "again");
    EXPECT_EQ(bar->value(), 0);
    PROGRESS_SHUTDOWN(h);
    EXPECT_EQ(ws.Progress(h), nullptr);
    // A closed handle answers as cancelled, so a loop that still polls it is told to stop.
    EXPECT_EQ(PROGESS_IS_CANCELLED(h), 1);
}

TEST_F(ShellProgressWindow, CancelButtonMarksWithoutClosing) {
    const int32_t h = PROGRESS_INIT(0, "Scoring");
    EXPECT_EQ(PROGESS_IS_CANCELLED(h), 0);
    QTest::mouseClick(ws.Progress(h)->findChild<QPushButton*>("id2"), Qt::LeftButton);
    EXPECT_EQ(PROGESS_IS_CANCELLED(h), 1);
    // Cancel only sets the mark; the window stays until its owner calls PROGRESS_SHUTDOWN.
    EXPECT_TRUE(ws.Progress(h)->isVisible());
    EXPECT_EQ(ws.Progress(h)->findChild<QLabel*>("id302")->text(), "cancel");
    PROGRESS_SHUTDOWN(h);
}

// Stop all, beside Cancel, marks the window and asks the whole run to stop; either button
// says at once that it was heard.
TEST_F(ShellProgressWindow, StopAllStopsTheRunAndBothButtonsAnswerAtOnce) {
    const int32_t h = PROGRESS_INIT(0, "Training");
    ProgressWindow* w = ws.Progress(h);
    auto* cancel = w->findChild<QPushButton*>("id2");
    auto* stopAll = w->findChild<QPushButton*>("id303");
    ASSERT_NE(stopAll, nullptr);
    EXPECT_EQ(stopAll->text(), "Stop &all");
    EXPECT_EQ(stopAll->y(), cancel->y());
    EXPECT_GT(stopAll->x(), cancel->x() + cancel->width());

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancel->text(), "Stopping...");
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(stopAll->isEnabled());  // the whole run can still be stopped
    EXPECT_FALSE(StopRequested());

    QTest::mouseClick(stopAll, Qt::LeftButton);
    EXPECT_EQ(stopAll->text(), "Stopping...");
    EXPECT_TRUE(StopRequested());
    // A window opened after the stop request counts as cancelled from the start, with no click of
    // its own.
    const int32_t next = PROGRESS_INIT(0, "the next group");
    EXPECT_EQ(PROGESS_IS_CANCELLED(next), 1);
    PROGRESS_SHUTDOWN(next);
    PROGRESS_SHUTDOWN(h);
    // The fixture does not withdraw the request, so the test must, or a later window could open
    // already cancelled as this one did.
    RequestStop(false);
}

// A caption that names a group and its folder shows whole in a wider window.
TEST_F(ShellProgressWindow, WidensForALongCaption) {
    const QString caption =
        "Reading files - group 1 of 3 - /home/teacher/essays/2026/autumn-term/train/1-garden/";
    const int32_t h = PROGRESS_INIT(0, caption.toStdString());
    ProgressWindow* w = ws.Progress(h);
    EXPECT_GT(w->width(), w->fontMetrics().horizontalAdvance(caption));
    auto* bar = w->findChild<QProgressBar*>("id300");
    // Halving whole pixels rounds, hence the tolerance of 2.
    EXPECT_NEAR(bar->geometry().center().x(), w->width() / 2, 2);
    PROGRESS_SHUTDOWN(h);
}

TEST_F(ShellProgressWindow, CloseBoxAndEscapeCountAsCancelled) {
    const int32_t closed = PROGRESS_INIT(0, "a");
    const int32_t escaped = PROGRESS_INIT(0, "b");
    ws.Progress(closed)->close();
    QTest::keyClick(ws.Progress(escaped), Qt::Key_Escape);
    EXPECT_EQ(PROGESS_IS_CANCELLED(closed), 1);
    EXPECT_EQ(PROGESS_IS_CANCELLED(escaped), 1);
    EXPECT_TRUE(ws.Progress(escaped)->isVisible());
    PROGRESS_SHUTDOWN(closed);
    PROGRESS_SHUTDOWN(escaped);
}

// The designed 150 units cut "... in set 1 of 2"; the window widens for the whole line and
// keeps its bar and button centred.
TEST_F(ShellProgressWindow, StatusLineIsWideEnoughForItsText) {
    const int32_t h = PROGRESS_INIT(0, "Reading files");
    ProgressWindow* w = ws.Progress(h);
    auto* status = w->findChild<QLabel*>("id301");
    auto* bar = w->findChild<QProgressBar*>("id300");
    // Taken before the long line is set, because PROGRESS_SET itself widens the window.
    const int designed = w->width();
    const QString line = "Working on file 1360 of  1500 in set 1 of 2 (a long folder name)";
    PROGRESS_SET(h, 10, line.toStdString());
    EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(line));
    EXPECT_GT(w->width(), designed);
    EXPECT_LE(status->geometry().right(), w->width());
    EXPECT_NEAR(bar->geometry().center().x(), w->width() / 2, 2);
    PROGRESS_SHUTDOWN(h);
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "ui/progress.h"

using namespace tav;

namespace {

using ShellProgress = ShellTest;

// Out-of-range percentages are clamped to the nearest end rather than rejected: 150 puts the bar
// at 100 and -5 puts it at 0.
TEST_F(ShellProgress, PositionIsLimitedTo0To100) {
    const int32_t h = PROGRESS_INIT(0, "Training");
    struct Case {
        int32_t percent;
        int32_t bar;
    };
    for (const Case c : {Case{50, 50}, Case{150, 100}, Case{-5, 0}, Case{100, 100}, Case{7, 7}}) {
        PROGRESS_SET(h, c.percent, "step");
        EXPECT_EQ(ws.Progress(h)->bar, c.bar) << c.percent;
    }
    PROGRESS_SHUTDOWN(h);
    EXPECT_EQ(ws.Progress(h), nullptr);
}

// The last position sent outlives the window it was sent to. The first window closes at 40, so the
// second window's own 40 counts as a repeat and its bar stays at 0, while the status text still
// changes; 41 differs and moves the bar.
TEST_F(ShellProgress, LastPositionIsSharedAcrossWindows) {
    const int32_t first = PROGRESS_INIT(0, "Scoring");
    PROGRESS_SET(first, 40, "essay 4");
    PROGRESS_SHUTDOWN(first);

    const int32_t second = PROGRESS_INIT(0, "Scoring");
    PROGRESS_SET(second, 40, "essay 1");
    EXPECT_EQ(ws.Progress(second)->bar, 0);  // same position as last sent: bar not moved
    EXPECT_EQ(ws.Progress(second)->status, "essay 1");
    PROGRESS_SET(second, 41, "essay 2");
    EXPECT_EQ(ws.Progress(second)->bar, 41);
    EXPECT_EQ(ws.Progress(second)->caption, "Scoring");
}

TEST_F(ShellProgress, CancelButtonOnlyMarksTheWindowForGood) {
    const int32_t h = PROGRESS_INIT(0, "Training");
    EXPECT_EQ(PROGESS_IS_CANCELLED(h), 0);
    ws.PressCancel(h);
    EXPECT_EQ(PROGESS_IS_CANCELLED(h), 1);
    EXPECT_TRUE(ws.ProgressVisible(h));  // still up until the operation closes it
    EXPECT_EQ(ws.Progress(h)->mark, "cancel");
    // An update after the press must not clear the mark, or an operation that polls only after its
    // next step would miss the cancel.
    PROGRESS_SET(h, 60, "more");
    EXPECT_EQ(PROGESS_IS_CANCELLED(h), 1);
    PROGRESS_SHUTDOWN(h);
}

// A loop that polls for cancellation therefore also stops when its window is gone or its handle is
// 0.
TEST_F(ShellProgress, ClosedHiddenOrUnknownWindowsCountAsCancelled) {
    const int32_t closed = PROGRESS_INIT(0, "a");
    const int32_t hidden = PROGRESS_INIT(0, "b");
    const int32_t open = PROGRESS_INIT(0, "c");
    ws.CloseByUser(closed);
    ws.Hide(hidden);
    EXPECT_EQ(PROGESS_IS_CANCELLED(closed), 1);
    EXPECT_EQ(PROGESS_IS_CANCELLED(hidden), 1);
    EXPECT_EQ(PROGESS_IS_CANCELLED(0), 1);
    EXPECT_EQ(PROGESS_IS_CANCELLED(open), 0);
    PROGRESS_SET(closed, 30, "gone");  // does nothing harmful
}

TEST_F(ShellProgress, TestsCanCancelWhileTheOperationPumps) {
    const int32_t h = PROGRESS_INIT(0, "Purging");
    ws.onPump = [h](HeadlessWindowSystem& w) {
        if (w.PumpCount() == 3) w.PressCancel(h);
    };
    int items = 0;
    // The third pass's pump presses Cancel, so the next check ends the loop with items at 3; the
    // limit of 10 stops it if the press is never seen.
    while (PROGESS_IS_CANCELLED(h) == 0 && items < 10) {
        ++items;
        PROGRESS_SET(h, items * 10, "item");
        ws.PumpMessages();
    }
    EXPECT_EQ(items, 3);
    PROGRESS_SHUTDOWN(h);
}

}  // namespace

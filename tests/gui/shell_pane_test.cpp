// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "qt/pane_qt.h"
#include "ui/pane_text.h"

using namespace tav;

namespace {

// Fills a bare Pane close to kPaneLimit, then appends, types or pastes past it, and checks that
// the length ends exactly at the limit with the leading part of the new text kept.
TEST(ShellPane, HoldsAtMostItsLimitAndSaysSo) {
    Pane pane;
    QSignalSpy full(&pane, &Pane::outOfSpace);
    pane.SetBytes(std::string(kPaneLimit - 2, 'a'));
    pane.AppendBytes("\r\nxyz");  // the line end fits, nothing after it
    EXPECT_EQ(pane.PaneLength(), kPaneLimit);
    EXPECT_EQ(pane.PaneBytes().substr(kPaneLimit - 2), "\r\n");
    // QSignalSpy::wait counts only signals that arrive while it waits, so outOfSpace has to come
    // from the event loop, after AppendBytes has returned.
    EXPECT_TRUE(full.wait(1000));

    pane.SetBytes(std::string(kPaneLimit - 1, 'a'));
    pane.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pane, "bcd");  // typing stops at the limit too
    EXPECT_EQ(pane.PaneLength(), kPaneLimit);
    EXPECT_EQ(pane.PaneBytes().back(), 'b');
}

TEST(ShellPane, PasteKeepsWhatFitsAndReplacesTheSelection) {
    Pane pane;
    QSignalSpy full(&pane, &Pane::outOfSpace);
    pane.SetBytes(std::string(kPaneLimit - 5, 'a'));
    QTextCursor cursor = pane.textCursor();
    cursor.setPosition(kPaneLimit - 10);
    cursor.setPosition(kPaneLimit - 5, QTextCursor::KeepAnchor);  // 5 selected: room for 10
    pane.setTextCursor(cursor);
    QApplication::clipboard()->setText("0123\r\n56789ABC");
    pane.paste();
    EXPECT_EQ(pane.PaneLength(), kPaneLimit);
    // The kept text is 4 digits, 2 for the line end and 4 more digits, 10 in all; "9ABC" is
    // dropped.
    EXPECT_EQ(pane.PaneBytes().substr(kPaneLimit - 10), "0123\r\n5678");
    EXPECT_TRUE(full.wait(1000));
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modal_answers.h"
#include "qt/app_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/splash_qt.h"
#include "qt/window_system_qt.h"
#include "ui/pane_text.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

// Runs the main window with no project and checks its menus, shortcuts, pane, splash and closing.
// The fixture installs the window system, resets the shared shell state and then builds the
// window, and takes them down in reverse. Tests reach a menu item through its number and act by
// triggering it, sending keys or emitting aboutToShow. Modal boxes hold up the call that opens
// them, so their answer is always arranged beforehand.
class ShellWindow : public ::testing::Test {
  protected:
    ShellWindow() {
        SetWindowSystem(&ws);
        // This state lies outside the fixture and outlives a test, so it is reset before the
        // window is built.
        CurrentFile.clear();
        CurrentTitle.clear();
        MenuReady = false;
        window = std::make_unique<MainWindow>(ws, "");
        // Cleared last, so a test starts with nothing to save whatever building the window did.
        Modified = false;
    }
    ~ShellWindow() override {
        // The window goes first, while the window system it was given is still installed.
        window.reset();
        SetWindowSystem(nullptr);
    }

    // Number 83 finds the action named "id83"; a number without an action gives null.
    QAction* Item(int id) { return window->findChild<QAction*>(QStringLiteral("id%1").arg(id)); }

    // Declared before window, so that it is built earlier and destroyed later than the window that
    // uses it.
    QtWindowSystem ws;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ShellWindow, StartsUntitledWithThePaneAsItsClientArea) {
    EXPECT_EQ(window->windowTitle(), "Tavolin - (untitled)");
    auto* pane = window->findChild<QPlainTextEdit*>("id1");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(window->centralWidget(), pane);
    EXPECT_EQ(ws.PaneLength(), 0);
}

TEST_F(ShellWindow, MenuHoldsEveryItemInOrderWithItsIdText) {
    // "-" is a separator; each entry is "<id> <text>".
    const std::vector<std::pair<QString, std::vector<QString>>> expected = {
        {"&File",
         {"11 &Open Project...\tCtrl+Shift+O", "10 &New Project\tCtrl+N", "16 &Edit Project",
          "17 Open Log/Text\tCtrl+O", "12 &Save\tCtrl+S", "13 Save &As...", "-",
          "14 &Print...\tCtrl+P", "-", "15 E&xit"}},
        {"&Edit",
         {"20 &Undo\tCtrl+Z", "-", "21 Cu&t\tCtrl+X", "22 &Copy\tCtrl+C", "23 &Paste\tCtrl+V", "-",
          "25 &Select All"}},
        {"&Train",
         {"30 &Words", "31 Word &Pairs", "39 &Arguments", "-", "36 Purge Infreq Words",
          "37 Purge Infreq Word Pairs", "38 Purge Infreq Arguments", "-", "42 &Compact database"}},
        {"Score", {}},
        {"E&valuate",
         {"74 Database Stats", "70 Top &Words", "71 Top Word &Pairs", "73 Top &Args", "-",
          "76 A&greement", "77 &Charts", "75 Cross-&validate...", "78 &Learning Curve...",
          "72 &Needs a Human..."}},
        {"&Options",
         {"80 Allow Erase Words", "81 Allow Erase Word Pairs", "82 Allow Erase Arguments", "-",
          "83 Allow Train Words", "84 Allow Train Word Pairs", "85 Allow Train Arguments", "-",
          "86 Erase Words", "87 Erase Word Pairs", "88 Erase Arguments", "-", "40 &Font..."}},
        {"&Help", {"50 &Help\tF1", "52 &Web site", "51 &About Tavolin..."}},
    };
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
    for (size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(bar[m]->text(), expected[m].first);
        // Score sits on the menu bar as a plain action without a popup, which is why its expected
        // list is empty.
        if (!bar[m]->menu()) {
            EXPECT_EQ(bar[m]->objectName(), "id60");
            continue;
        }
        std::vector<QString> items;
        // Dropping the "id" prefix turns the action id12 into "12 &Save\tCtrl+S", so one
        // comparison covers number, text, shortcut hint and order.
        for (QAction* a : bar[m]->menu()->actions())
            items.push_back(a->isSeparator() ? "-" : a->objectName().mid(2) + " " + a->text());
        EXPECT_EQ(items, expected[m].second) << expected[m].first.toStdString();
    }
}

TEST_F(ShellWindow, ItemsThatNeedAProjectStartGrayed) {
    // An id outside this set must be enabled. Undo, Cut and Copy (20 to 22) are outside it because
    // the Edit menu settles them only when it is about to show.
    const std::set<int> grayed = {12, 13, 14, 16, 30, 31, 36, 37, 38, 39, 42, 60, 70, 71,
                                  72, 73, 74, 75, 78, 80, 81, 82, 83, 84, 85, 86, 87, 88};
    int seen = 0;
    for (QAction* a : window->findChildren<QAction*>()) {
        // Separators and other actions without a command number are passed over.
        if (!a->objectName().startsWith("id")) continue;
        ++seen;
        const int id = a->objectName().mid(2).toInt();
        EXPECT_EQ(a->isEnabled(), grayed.count(id) == 0) << id;
    }
    // Agreement (76) and Charts (77) are enabled from the start: they can read a log.
    EXPECT_EQ(seen, 43);
}

TEST_F(ShellWindow, AcceleratorsSendTheirCommands) {
    const std::map<QString, int> expected = {
        {"Ctrl+N", 10},   {"Ctrl+O", 17},    {"Ctrl+S", 12},
        {"Ctrl+P", 14},   {"Ctrl+Z", 20},    {"Alt+Backspace", 20},
        {"Ctrl+X", 21},   {"Shift+Del", 21}, {"Ctrl+C", 22},
        {"Ctrl+Ins", 22}, {"Ctrl+V", 23},    {"Shift+Ins", 23},
        {"Del", 24},      {"F1", 50},        {"Ctrl+Shift+O", 11}};
    // Keyed by the key text, so several keys may share a command, as Ctrl+Z and Alt+Backspace
    // share 20.
    std::map<QString, int> found;
    for (QShortcut* s : window->findChildren<QShortcut*>())
        found[s->key().toString(QKeySequence::PortableText)] = s->property("command").toInt();
    EXPECT_EQ(found, expected);

    // Ctrl+O opens Log/Text (17), as its item shows; Ctrl+Shift+O opens a project (11).
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy commands(window.get(), &MainWindow::commandIssued);
    // Arranged before the key is sent, because the key click returns only once the dialog has
    // closed.
    guitest::RejectNext();  // the Open Log/Text dialog
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands[0][0].toInt(), 17);
    // The dialog took the activation away, and Qt delivers a shortcut only in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    guitest::RejectNext();  // the Open Project dialog
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    // The spy keeps counting, so the second command is entry 1.
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands[1][0].toInt(), 11);
}

TEST_F(ShellWindow, AllowToggleChecksAndUnlocksItsItem) {
    // Without a project the item is grayed, and Qt ignores trigger() on a disabled action.
    Item(83)->setEnabled(true);
    Item(83)->trigger();
    EXPECT_TRUE(Item(83)->isChecked());
    EXPECT_TRUE(Item(30)->isEnabled());
    Item(83)->trigger();
    EXPECT_FALSE(Item(83)->isChecked());
    EXPECT_FALSE(Item(30)->isEnabled());
}

TEST_F(ShellWindow, AppendOutputEnablesSavingAndKeepsTheLimit) {
    EXPECT_EQ(AppendOutput(""), 0);
    EXPECT_FALSE(Item(12)->isEnabled());
    // Leaves room for 9 less than the limit allows. Seven characters and a line end make 9 and
    // would reach kPaneLimit, so they are refused; six make 8 and end at kPaneLimit - 1, the
    // fullest the pane gets here.
    ws.PaneSetText(std::string(kPaneLimit - 9, 'a'));
    ResetOutputSpace();
    guitest::AnswerBox(QMessageBox::Ok);        // "Edit control out of space"
    EXPECT_EQ(AppendOutput("1234567\r\n"), 0);  // the line end counts two
    ResetOutputSpace();
    EXPECT_EQ(AppendOutput("123456\r\n"), 1);
    EXPECT_EQ(ws.PaneLength(), kPaneLimit - 1);
    for (int id : {12, 13, 14}) EXPECT_TRUE(Item(id)->isEnabled()) << id;
    EXPECT_TRUE(Modified);
}

TEST_F(ShellWindow, PaneCountsAsTheHeadlessPaneDoes) {
    // Covers mixed line ends, a byte that is not valid UTF-8, a three-byte character and one that
    // takes two UTF-16 units in Qt. A count of bytes or of QChars alone could differ from
    // PaneCount on these.
    for (const std::string& text :
         {std::string("a\r\nb\r\n"), std::string("x\ny\rz"), std::string("caf\xe9\r\n"),
          std::string("\xe2\x82\xac 5\r\n\r\n"), std::string("\xf0\x9f\x98\x80")}) {
        ws.PaneSetText(text);
        EXPECT_EQ(ws.PaneLength(), PaneCount(PaneForm(text))) << text;
        EXPECT_EQ(ws.PaneText(), PaneForm(text)) << text;
    }
}

TEST_F(ShellWindow, CloseAsksToSaveAModifiedPane) {
    window->show();
    AppendOutput("report\r\n");
    ASSERT_TRUE(Modified);
    // Cancel must leave the pane modified as well as the window open, or the second close would
    // not ask again.
    guitest::AnswerBox(QMessageBox::Cancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    guitest::AnswerBox(QMessageBox::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellWindow, MessageTextIsNeverMarkup) {
    QString shown;
    // Starts as AutoText, under which Qt would render the <b> tags, so PlainText can only have
    // come from the box.
    Qt::TextFormat format = Qt::AutoText;
    guitest::Answer<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        format = box.textFormat();
        box.button(QMessageBox::Ok)->click();
    });
    ws.MessageBox("Project <b>x</b> loaded", "Tavolin", Buttons::Ok, Icon::None);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "Project <b>x</b> loaded");
}

TEST_F(ShellWindow, FirstMenuActivationClosesTheSplash) {
    window->ShowSplash();
    // QPointer turns null when its object is deleted, which is how the test sees that the splash
    // is gone.
    QPointer<Splash> splash = window->CurrentSplash();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->size(), QSize(369, 269));
    auto* picture = splash->findChild<QLabel*>("id1028");
    ASSERT_NE(picture, nullptr);
    // At 396 pixels the picture is 27 wider than the splash, so it never shows whole.
    EXPECT_EQ(picture->pixmap().size(), QSize(396, 269));

    emit window->menuBar()->actions()[0]->menu()->aboutToShow();
    EXPECT_TRUE(MenuReady);
    // No event loop runs here to carry out a deleteLater(), so pending deletions are flushed by
    // hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);
}

TEST_F(ShellWindow, ClickOnThePictureClosesTheSplash) {
    window->ShowSplash();
    QPointer<Splash> splash = window->CurrentSplash();
    // The click lands on the label, not on the splash itself, and must still close it.
    QTest::mouseClick(splash->findChild<QLabel*>("id1028"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);
}

TEST_F(ShellWindow, EditMenuFollowsTheSelection) {
    ws.PaneSetText("one two");
    auto& pane = window->EditorPane();
    QMenu* edit = window->menuBar()->actions()[1]->menu();
    emit edit->aboutToShow();
    EXPECT_FALSE(Item(20)->isEnabled());  // text put in by the program cannot be undone
    pane.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pane, "s");
    QTextCursor cursor = pane.textCursor();
    // Moving without KeepAnchor drops any selection, so Cut and Copy have nothing to work on.
    cursor.setPosition(3);
    pane.setTextCursor(cursor);
    // The items are brought up to date only by this signal, so it is sent again after each change.
    emit edit->aboutToShow();
    EXPECT_FALSE(Item(21)->isEnabled());
    EXPECT_FALSE(Item(22)->isEnabled());
    EXPECT_TRUE(Item(20)->isEnabled());
    // The anchor stays at 3, which selects the two characters " t".
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    emit edit->aboutToShow();
    EXPECT_TRUE(Item(21)->isEnabled());
    EXPECT_TRUE(Item(22)->isEnabled());
}

}  // namespace

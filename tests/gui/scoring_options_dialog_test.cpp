// SPDX-License-Identifier: Apache-2.0
// The real scoring options dialog, clicked as a user clicks it: which boxes are checked,
// enabled and captioned after each choice, what Score writes back, that Cancel and the close
// box change nothing, and the one-essay window it owns.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "qt/one_essay_window_qt.h"
#include "qt/scoring_options_dialog_qt.h"

using namespace tav;
using namespace tav::options_id;

namespace {

// Opens the options dialog with given options, clicks its controls by id and compares what it
// shows and stores with what is expected. A table of cases covers how one choice checks, unchecks
// or disables others; the later tests cover the captions, what is written back, and the one-essay
// window's text, focus and place. Controls are found by their object name, "id" and the number, so
// the tests depend on those names. Choices reach a ScoringOptions only through StoreInto(), which
// is called after Score. The ids listed here are the ones whose state is checked after every case.
const std::vector<int32_t> kBoxes = {
    kTrial,  kTrain, kNew,     kOne,   kMultinomial, kBernoulli, kStemmed,    kStopWords,
    kCommon, kRare,  kLowInfo, kWords, kPhrases,     kArguments, kShowErrors, kLogAll};

// Radio buttons and check boxes are both QAbstractButton, so one lookup serves them all. The
// result is null when no control has that id.
QAbstractButton* Box(QWidget& dialog, int32_t id) {
    return dialog.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
}

// The click lands 8 pixels from the left at half height, on the box's mark, however wide the
// control is. A failed ASSERT leaves this function only; the calling test goes on.
void Click(QWidget& dialog, int32_t id) {
    QAbstractButton* box = Box(dialog, id);
    ASSERT_NE(box, nullptr) << id;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// What is set to 0, the state before any run, which the dialog shows as Trial. The cases use 2 for
// Train, 3 for New and 4 for One.
ScoringOptions Defaults() {
    ScoringOptions o;
    o.What = 0;
    return o;
}

// The clicks are made in order. The checked and disabled sets are complete: an id of kBoxes that
// is missing from them must be unchecked or enabled, so a case also catches a change it does not
// mention.
struct Case {
    const char* name;
    ScoringOptions options;
    std::vector<int32_t> clicks;
    std::set<int32_t> checked;
    std::set<int32_t> disabled;
    const char* caption;
    bool oneEssayOpen;
};

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
ScoringOptions With(void (*change)(ScoringOptions&)) {
    ScoringOptions o = Defaults();
    change(o);
    return o;
}

// The log box is not in this set even for options with LogAll at 1, because it opens unchecked
// under Trial.
const std::set<int32_t> kStart = {kTrial,  kMultinomial, kWords,  kStopWords,
                                  kCommon, kRare,        kLowInfo};

// Works on a copy, so kStart stays as it is. Removal comes first, so an id in both lists ends up
// in the set. Adding kNew and kLogAll and removing kTrial turns the seven ids of kStart into
// eight.
std::set<int32_t> Plus(std::set<int32_t> s, std::initializer_list<int32_t> add,
                       std::initializer_list<int32_t> remove = {}) {
    for (int32_t id : remove) s.erase(id);
    for (int32_t id : add) s.insert(id);
    return s;
}

}  // namespace

TEST(ScoringOptionsDialog, InterlocksFollowEachChoice) {
    // Order matters for the log box. Clicked before New, its mark is the user's and comes back
    // with Train; clicked under New, it leaves no trace and Train shows it unchecked. Stop Words
    // likewise returns after Stemmed as it was before, checked or not.
    const std::vector<Case> cases = {
        {"first Score after start", Defaults(), {}, kStart, {}, "Log all in essays.csv", false},
        {"Stemmed takes Stop Words away",
         Defaults(),
         {kStemmed},
         Plus(kStart, {kStemmed}, {kStopWords}),
         {kStopWords},
         "Log all in essays.csv",
         false},
        {"unstemmed gives it back",
         Defaults(),
         {kStemmed, kStemmed},
         kStart,
         {},
         "Log all in essays.csv",
         false},
        {"remembered unchecked",
         With([](ScoringOptions& o) { o.StopWords = 0; }),
         {kStemmed, kStemmed},
         Plus(kStart, {}, {kStopWords}),
         {},
         "Log all in essays.csv",
         false},
        {"New checks and keeps the log",
         Defaults(),
         {kNew, kLogAll},
         Plus(kStart, {kNew, kLogAll}, {kTrial}),
         {kShowErrors},
         "Log all in essaysnew.csv",
         false},
        {"New leaves Show Errors' mark",
         With([](ScoringOptions& o) { o.ShowErrors = 1; }),
         {kNew},
         Plus(kStart, {kNew, kLogAll, kShowErrors}, {kTrial}),
         {kShowErrors},
         "Log all in essaysnew.csv",
         false},
        {"Train after New: the user's last log state",
         Defaults(),
         {kLogAll, kNew, kTrain},
         Plus(kStart, {kTrain, kLogAll}, {kTrial}),
         {},
         "Log all in essays.csv",
         false},
        {"clicked under New, the log stays off for Train",
         Defaults(),
         {kNew, kLogAll, kTrain},
         Plus(kStart, {kTrain}, {kTrial}),
         {},
         "Log all in essays.csv",
         false},
        {"the log starts unchecked; Trial gives it back",
         With([](ScoringOptions& o) { o.LogAll = 1; }),
         {},
         kStart,
         {},
         "Log all in essays.csv",
         false},
        {"Trial sets the log box to LogAll",
         With([](ScoringOptions& o) { o.LogAll = 1; }),
         {kTrial},
         Plus(kStart, {kLogAll}),
         {},
         "Log all in essays.csv",
         false},
        {"One disables Show Errors and the log",
         Defaults(),
         {kShowErrors, kOne},
         Plus(kStart, {kOne, kShowErrors}, {kTrial}),
         {kShowErrors, kLogAll},
         "Log all in essays.csv",
         true},
        {"a disabled box takes no click",
         Defaults(),
         {kOne, kShowErrors, kLogAll},
         Plus(kStart, {kOne}, {kTrial}),
         {kShowErrors, kLogAll},
         "Log all in essays.csv",
         true},
        {"Trial after One closes its window",
         Defaults(),
         {kOne, kTrial},
         kStart,
         {},
         "Log all in essays.csv",
         false},
        {"opened after a One run",
         With([](ScoringOptions& o) { o.What = 4; }),
         {},
         Plus(kStart, {kOne}, {kTrial}),
         {kShowErrors, kLogAll},
         "Log all in essays.csv",
         true},
        {"opened after a New run keeps the New rules",
         With([](ScoringOptions& o) { o.What = 3; }),
         {},
         Plus(kStart, {kNew, kLogAll}, {kTrial}),
         {kShowErrors},
         "Log all in essaysnew.csv",
         false},
        {"opened stemmed: Stop Words stays grey",
         With([](ScoringOptions& o) {
             // With both set this way the dialog has to grey Stop Words while it is being built,
             // as no click follows to do it.
             o.Stemmed = 1;
             o.StopWords = 0;
         }),
         {},
         Plus(kStart, {kStemmed}, {kStopWords}),
         {kStopWords},
         "Log all in essays.csv",
         false},
        {"opened with every flag",
         With([](ScoringOptions& o) {
             // Train is chosen here because it leaves Show Errors and the log enabled, which New
             // and One do not.
             o.What = 2;
             o.Model = 2;
             o.Phrases = o.Arguments = o.ShowErrors = 1;
         }),
         {},
         Plus(kStart, {kTrain, kBernoulli, kPhrases, kArguments, kShowErrors},
              {kTrial, kMultinomial}),
         {},
         "Log all in essays.csv",
         false},
        {"model choice",
         Defaults(),
         {kBernoulli},
         Plus(kStart, {kBernoulli}, {kMultinomial}),
         {},
         "Log all in essays.csv",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This global outlives a dialog, so it is set back for each case; otherwise a case could
        // start from what the one before it left.
        gRememberedStopWords = 0;
        ScoringOptionsDialog dialog(c.options, "Essays");
        dialog.show();
        // The one-essay window opens once the dialog is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (int32_t id : c.clicks) Click(dialog, id);
        for (int32_t id : kBoxes) {
            EXPECT_EQ(Box(dialog, id)->isChecked(), c.checked.count(id) == 1) << id;
            EXPECT_EQ(Box(dialog, id)->isEnabled(), c.disabled.count(id) == 0) << id;
        }
        EXPECT_EQ(Box(dialog, kLogAll)->text(), c.caption);
        // After One and then Trial the window may be gone or merely hidden, and both count as
        // closed.
        EXPECT_EQ(dialog.OneEssay() != nullptr && dialog.OneEssay()->isVisible(), c.oneEssayOpen);
        dialog.reject();
    }
}

TEST(ScoringOptionsDialog, HasItsCaptionAndEveryControlById) {
    ScoringOptionsDialog dialog(Defaults(), "essays");
    EXPECT_EQ(dialog.windowTitle(), "Scoring and Recalculation Options");
    const std::vector<std::pair<int32_t, const char*>> texts = {
        {kWhatLabel, "What"},
        {kModelLabel, "Model"},
        {kIncludeLabel, "Include"},
        {kCodeLabel, "Code"},
        {kOptionsLabel, "Options"},
        {kTrial, "Trial"},
        {kTrain, "Train"},
        {kNew, "New"},
        {kOne, "One"},
        {kMultinomial, "Multinomial"},
        {kBernoulli, "Bernoulli"},
        {kStemmed, "Stemmed"},
        {kStopWords, "Stop Words"},
        {kCommon, "Common Tokens"},
        {kRare, "Rare Tokens"},
        {kLowInfo, "Low Info Tokens"},
        {kWords, "Words"},
        {kPhrases, "Phrases"},
        {kArguments, "Arguments"},
        {kShowErrors, "Show Errors"},
        {kScore, "Score"},
        {kCancel, "Cancel"},
        {kNote,
         "If you change an option within the frame, Tavolin will recalculate the "
         "database probabilities before scoring."}};
    for (const auto& [id, text] : texts) {
        QWidget* w = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(w, nullptr) << id;
        // The table mixes labels and buttons, so each id in it must be one or the other for its
        // text to be read.
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        EXPECT_EQ(label ? label->text() : button->text(), text) << id;
    }
    EXPECT_NE(dialog.findChild<QWidget*>("id200"), nullptr);
    // Every text shows whole.
    for (const int32_t id : kBoxes) {
        QAbstractButton* box = Box(dialog, id);
        // The size hint is the room the caption needs, so a narrower box would cut it off. The
        // dialog is not shown in this test; the widths are those it was built with.
        EXPECT_GE(box->width(), box->sizeHint().width()) << id;
    }
}

TEST(ScoringOptionsDialog, ScoreWritesTheChoicesCancelAndCloseBoxNothing) {
    gRememberedStopWords = 0;
    ScoringOptions options = Defaults();
    // The box still opens unchecked. Train then sets it from this 1 and the next click clears it,
    // so the 0 found at the end must have been written by StoreInto().
    options.LogAll = 1;
    {
        ScoringOptionsDialog dialog(options, "essays");
        dialog.show();
        // Train has to come before the log box, since choosing it sets that box again.
        for (int32_t id : {kTrain, kLogAll, kBernoulli, kStemmed, kPhrases, kShowErrors}) {
            Click(dialog, id);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("id230"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), 1);
        dialog.StoreInto(options);
    }
    EXPECT_EQ(options.What, 2);
    EXPECT_EQ(options.Model, 2);
    EXPECT_EQ(options.Stemmed, 1);
    // Nobody clicked Stop Words; Stemmed unchecked it.
    EXPECT_EQ(options.StopWords, 0);
    EXPECT_EQ(options.Phrases, 1);
    EXPECT_EQ(options.ShowErrors, 1);
    EXPECT_EQ(options.LogAll, 0);  // Train checked the log box, the click unchecked it
    EXPECT_EQ(options.Words, 1);
    EXPECT_EQ(options.Arguments, 0);
    EXPECT_EQ(options.OneEssayText, "");

    // The options now hold Train, Bernoulli and Stemmed, and the clicks change all three, so a
    // dialog that wrote them back on either way out would be noticed.
    for (const bool closeBox : {false, true}) {
        const ScoringOptions before = options;
        ScoringOptionsDialog dialog(options, "essays");
        dialog.show();
        for (int32_t id : {kNew, kLogAll, kMultinomial, kStemmed}) Click(dialog, id);
        if (closeBox) {
            dialog.close();
        } else {
            QTest::mouseClick(dialog.findChild<QPushButton*>("id235"), Qt::LeftButton);
        }
        // 0 is QDialog's Rejected and 1, above, its Accepted.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(options.What, before.What);
        EXPECT_EQ(options.Model, before.Model);
        EXPECT_EQ(options.LogAll, before.LogAll);
        EXPECT_EQ(options.Stemmed, before.Stemmed);
    }
}

TEST(ScoringOptionsDialog, OneEssayWindowTakesTheTextAndFollowsItsSize) {
    ScoringOptions options = Defaults();
    ScoringOptionsDialog dialog(options, "essays");
    dialog.show();
    Click(dialog, kOne);
    OneEssayWindow* one = dialog.OneEssay();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->windowTitle(), "Put the one essay here.");
    // The window is a child of the dialog and yet a top-level window, so the dialog's findChild()
    // also reaches what is in it.
    EXPECT_EQ(one->parentWidget(), &dialog);
    EXPECT_TRUE(one->isWindow());
    EXPECT_TRUE(one->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* edit = one->findChild<QPlainTextEdit*>("id405");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->toPlainText().isEmpty());

    one->resize(500, 400);
    // Lets the resize reach the editor before its geometry is compared with the window's.
    QApplication::processEvents();
    EXPECT_EQ(edit->geometry(), one->rect());
    QTest::keyClicks(edit, "Roses need water.");
    QTest::keyClick(edit, Qt::Key_Return);  // Enter starts a new line, it does not score
    QTest::keyClicks(edit, "And sun.");
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(dialog.findChild<QPushButton*>("id230"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_TRUE(!dialog.OneEssay() || !dialog.OneEssay()->isVisible());  // closed with the dialog
    dialog.StoreInto(options);
    EXPECT_EQ(options.What, 4);
    // The editor's line break is stored as carriage return and line feed.
    EXPECT_EQ(options.OneEssayText, "Roses need water.\r\nAnd sun.");

    // The next dialog opens the window again, empty, with the keyboard in it.
    ScoringOptionsDialog again(options, "essays");
    again.show();
    // The window opens only once the dialog has become active, so it cannot be expected right
    // after show().
    ASSERT_TRUE(QTest::qWaitFor(
        [&again] { return again.OneEssay() && QApplication::activeWindow() == again.OneEssay(); }));
    ASSERT_NE(again.OneEssay(), nullptr);
    auto* edit2 = again.OneEssay()->findChild<QPlainTextEdit*>("id405");
    EXPECT_TRUE(edit2->toPlainText().isEmpty());
    // focusWidget() names the editor as the one to get keys within its window; only together with
    // the active window below does it show that typing goes there.
    EXPECT_EQ(again.OneEssay()->focusWidget(), edit2);
    EXPECT_EQ(QApplication::activeWindow(), again.OneEssay());
    again.reject();
}

// The one-essay window opens beside the dialog, never over its buttons, and whole on the
// screen: right of it where there is room, else below it.
TEST(ScoringOptionsDialog, OneEssayWindowOpensBesideTheDialog) {
    for (const bool atRightEdge : {false, true}) {
        SCOPED_TRACE(atRightEdge);
        ScoringOptions options = Defaults();
        ScoringOptionsDialog dialog(options, "essays");
        const QRect screen = dialog.screen()->availableGeometry();
        // Leaves about 20 pixels to the right of the dialog, too few for the essay window, and
        // puts the dialog near the top so that there is room below.
        if (atRightEdge) dialog.move(screen.right() - dialog.width() - 20, screen.top() + 10);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Click(dialog, kOne);
        OneEssayWindow* one = dialog.OneEssay();
        ASSERT_NE(one, nullptr);
        // Both windows must be on the screen before their frames are compared, as the frame is
        // known only then.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(one));
        const QRect frame = one->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_FALSE(frame.intersects(dialog.frameGeometry()));
        // The search goes through all descendants, so it also finds buttons of the essay window,
        // which is the dialog's child.
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->window() != &dialog) continue;  // the essay window's own Close
            const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_FALSE(frame.intersects(place)) << button->text().toStdString();
        }
        if (atRightEdge) {
            // bottom() and right() are the last pixels inside the frame, so a window that touches
            // the dialog without overlapping it passes.
            EXPECT_GT(frame.top(), dialog.frameGeometry().bottom());
        } else {
            EXPECT_GT(frame.left(), dialog.frameGeometry().right());
        }
        dialog.reject();
    }
}

// SPDX-License-Identifier: Apache-2.0
// The dialogs' answer queue: every GUI test runs with answers required, and the queue itself
// answers a dialog only from within its own loop, in order, nested dialogs included.
#include "modal_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "qt/modal_run_qt.h"

namespace {

class AnswersRequired : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { tav::RequireModalAnswers(true); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        EXPECT_EQ(tav::UnansweredModals(), 0) << "a dialog came that the test did not answer";
        EXPECT_EQ(tav::PendingModalAnswers(), 0) << "an answer waited for a dialog that never came";
        tav::RequireModalAnswers(false);
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new AnswersRequired);
    return true;
}();

TEST(ModalAnswers, EachDialogGetsTheNextAnswerFromWithinItsOwnLoop) {
    QMessageBox outer(QMessageBox::Question, "Tavolin", "outer",
                      QMessageBox::Ok | QMessageBox::Cancel);
    QString inner;
    bool visible = false;
    guitest::Answer<QMessageBox>([&](QMessageBox& box) {
        visible = box.isVisible();
        QMessageBox nested(QMessageBox::Warning, "Tavolin", "nested", QMessageBox::Ok);
        tav::RunModal(nested);  // answered by the next queued answer, inside this one
        box.button(QMessageBox::Cancel)->click();
    });
    guitest::AnswerBox(QMessageBox::Ok, &inner);
    EXPECT_EQ(tav::RunModal(outer), QMessageBox::Cancel);
    EXPECT_TRUE(visible);
    EXPECT_EQ(inner, "nested");
}

TEST(ModalAnswers, ADialogNobodyAnswersIsRejectedAtOnce) {
    QMessageBox box(QMessageBox::Question, "Tavolin", "unasked", QMessageBox::Ok);
    EXPECT_EQ(tav::RunModal(box), QDialog::Rejected);
    EXPECT_EQ(tav::UnansweredModals(), 1);
    tav::RequireModalAnswers(true);  // the count goes back, so that this test passes
}

}  // namespace

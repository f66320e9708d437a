// SPDX-License-Identifier: Apache-2.0
#include "qt/modal_run_qt.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <deque>
#include <utility>

namespace tav {

namespace {

std::deque<ModalAnswer>& Answers() {
    static std::deque<ModalAnswer> answers;
    return answers;
}
ModalAnswer& DefaultAnswer() {
    static ModalAnswer answer;
    return answer;
}
bool gRequired = false;
int gUnanswered = 0;

}  // namespace

// Takes the oldest queued answer first, then the default, then the counted rejection, and only
// then waits for a user.
int RunModal(QDialog& dialog) {
    ModalAnswer answer;
    if (!Answers().empty()) {
        answer = std::move(Answers().front());
        Answers().pop_front();
    } else if (DefaultAnswer()) {
        // Copied, not moved, so that it serves the next dialog too.
        answer = DefaultAnswer();
    } else if (gRequired) {
        ++gUnanswered;
        return QDialog::Rejected;
    } else {
        return dialog.exec();
    }
    // Checked on every turn of the loops: the answer waits for exec's loop, one level deeper
    // than this one, and for the dialog to be on the screen.
    const int outside = QThread::currentThread()->loopLevel();
    // Lets the callback notice a dialog that is already destroyed. The timer is the dialog's child
    // and goes with it.
    QPointer<QDialog> shown(&dialog);
    auto* turn = new QTimer(&dialog);
    turn->setInterval(0);
    QObject::connect(turn, &QTimer::timeout, turn, [turn, outside, shown, answer] {
        if (!shown || QThread::currentThread()->loopLevel() <= outside || !shown->isVisible())
            return;
        // Stopped before the answer runs: an answer that opens another dialog starts a nested
        // loop, in which this timer would fire again and answer twice.
        turn->stop();
        turn->deleteLater();
        answer(*shown);
    });
    turn->start();
    return dialog.exec();
}

void QueueModalAnswer(ModalAnswer answer) {
    Answers().push_back(std::move(answer));
}

int PendingModalAnswers() {
    return static_cast<int>(Answers().size());
}

void SetDefaultModalAnswer(ModalAnswer answer) {
    DefaultAnswer() = std::move(answer);
}

void RequireModalAnswers(bool required) {
    gRequired = required;
    gUnanswered = 0;
    Answers().clear();
    // An empty function tests as false, so RunModal sees no default answer.
    DefaultAnswer() = nullptr;
}

int UnansweredModals() {
    return gUnanswered;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// Answers for the desktop program's dialogs, queued before the step that shows them: RunModal
// gives each, in order, to the next dialog from within that dialog's own loop. Every GUI test
// runs with answers required (modal_answers_test.cpp), so a dialog nobody answered is rejected
// and fails the test instead of hanging it, and so does an answer no dialog took.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QThread>
#include <QTimer>
#include <functional>
#include <type_traits>
#include <utility>

#include "qt/modal_run_qt.h"

namespace guitest {

// The next dialog, which must be a D, gets `act` (taking a D& or a D*).
template <class D, class Act>
void Answer(Act act) {
    tav::QueueModalAnswer([act = std::move(act)](QDialog& shown) mutable {
        if (auto* dialog = qobject_cast<D*>(&shown)) {
            if constexpr (std::is_invocable_v<Act&, D*>)
                act(dialog);
            else
                act(*dialog);
            return;
        }
        ADD_FAILURE() << "expected a " << D::staticMetaObject.className() << ", came a "
                      << shown.metaObject()->className() << ": "
                      << shown.windowTitle().toStdString();
        shown.reject();
    });
}

// The next message box: its text kept in `*text`, then `button` clicked.
inline void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    Answer<QMessageBox>([button, text](QMessageBox& box) {
        if (text) *text = box.text();
        box.button(button)->click();
    });
}

// Types `path` into a file dialog's name field and accepts it. selectFile leaves the name field
// as it is once the field has the focus, which the window system gives it at some moment after
// the dialog shows; the dialog then has no name and ignores the accept.
inline void ChooseFile(QFileDialog& dialog, const QString& path) {
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
        name->setText(path);
    else
        dialog.selectFile(path);
    static_cast<QDialog&>(dialog).accept();  // QFileDialog hides its accept() behind QDialog
}

// The next file dialog: `path` chosen in it.
inline void AnswerFile(const QString& path) {
    Answer<QFileDialog>([path](QFileDialog& dialog) { ChooseFile(dialog, path); });
}

// A box that Qt opens by itself, not through RunModal (the file dialog's question before it
// replaces a file), gets `act` once it is up within a loop deeper than the caller's: a box
// closed while it is still being shown would leave its exec waiting for ever.
template <class W>
void WhenQtShows(std::function<void(W&)> act) {
    auto* turn = new QTimer;
    turn->setInterval(0);
    const int outside = QThread::currentThread()->loopLevel();
    QObject::connect(turn, &QTimer::timeout, [turn, act, outside] {
        if (QThread::currentThread()->loopLevel() <= outside) return;
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) return;
        turn->stop();
        turn->deleteLater();
        act(*w);
    });
    turn->start();
}

// The next dialog of any kind is closed as Escape closes it.
inline void RejectNext() {
    tav::QueueModalAnswer([](QDialog& shown) { shown.reject(); });
}

}  // namespace guitest

// SPDX-License-Identifier: Apache-2.0
// Every modal dialog of the desktop program (message boxes, file, font and print dialogs, the
// program's own dialogs) runs through RunModal, so that a test answers it from a queue, as the
// headless layer's answers come from theirs, instead of watching for it to appear.
#pragma once

#include <QDialog>
#include <functional>

namespace tav {

// Acts on a dialog as its user would (types into it, clicks a button, closes it).
using ModalAnswer = std::function<void(QDialog&)>;

// exec(), with the next queued answer given once the dialog's own event loop runs: an answer
// given while the dialog is still being shown would close it before exec waits, and exec would
// never return.
int RunModal(QDialog& dialog);

// --- for tests ---
void QueueModalAnswer(ModalAnswer answer);
// Answers not yet used.
int PendingModalAnswers();
// Given to every dialog that finds the queue empty (none: the dialog waits for its user).
void SetDefaultModalAnswer(ModalAnswer answer);
// When set, a dialog finding the queue empty and no default answer is rejected at once instead
// of waiting for a user who is not there, and counted. Either way the queue, the default
// answer and the count start afresh.
void RequireModalAnswers(bool required);
int UnansweredModals();

}  // namespace tav

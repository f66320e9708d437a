// SPDX-License-Identifier: Apache-2.0
// Puts the desktop program's scoring windows in place of the scoring run's hooks: the options
// dialog that every Score command starts with, the error list of a run with Show Errors, and
// the list of Evaluate > Needs a Human.
#pragma once

class QWidget;

namespace tav {

// `owner` (the main window) owns the error list. Installed while the main window lives.
void InstallScoringDialogs(QWidget* owner);
void RemoveScoringDialogs();

}  // namespace tav

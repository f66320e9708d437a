// SPDX-License-Identifier: Apache-2.0
#include "commands/quiet_window_system.h"

namespace tav {

// Passing null returns the hook in place, so dialog_ holds it until the destructor. Layers can
// nest: an inner one wraps the outer as `real` and must end first.
QuietWindowSystem::QuietWindowSystem(WindowSystem& real)
    : real_(real), dialog_(SetScoringOptionsDialogHook(nullptr)) {
    SetWindowSystem(this);
}

QuietWindowSystem::~QuietWindowSystem() {
    SetWindowSystem(&real_);
    SetScoringOptionsDialogHook(std::move(dialog_));
}

int QuietWindowSystem::MessageBox(const std::string& text, const std::string& title,
                                  Buttons buttons, Icon icon) {
    return real_.MessageBox(text, title, buttons, icon);
}

}  // namespace tav

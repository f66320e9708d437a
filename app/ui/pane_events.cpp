// SPDX-License-Identifier: Apache-2.0
#include "ui/pane_events.h"

#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

// Marks the pane's text as modified and reports a full pane in an error box.
void OnPaneChanged() {
    Modified = true;
}

void OnPaneOutOfSpace() {
    Ws().MessageBox("Edit control out of space", kProgramName, Buttons::Ok, Icon::Error);
}

}  // namespace tav

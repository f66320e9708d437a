// SPDX-License-Identifier: Apache-2.0
// What the main window does when its pane reports a change or a lack of space. Both realisations
// of the window-system layer call these, so they live with it rather than with the commands.
#pragma once

namespace tav {

// The pane text changed: the file shown is now modified.
void OnPaneChanged();
// The pane could not take all of an insertion: "Edit control out of space".
void OnPaneOutOfSpace();

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The File, Options and Help commands around the editor pane: opening a project or a text
// file (11, 17), saving the pane (12, 13), printing it (14), its font (40), the help page (50)
// and the web site (52).
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Runs one of the commands above; the result is 1 for a Save that wrote the file, else 0.
int32_t RunPaneCommand(int32_t id);

// Opens `path` as the Open commands do once a file is chosen (also used for a file dropped
// on the window): first the save prompt for a modified pane; then a name holding ".tvl" in
// any case opens as a project, any other file goes into the pane.
void OpenChosenFile(const std::string& path);

// Default extension of the File menu's dialogs: "tvl" until the first Save As, "txt" after.
const std::string& FileDialogExtension();
// Back to "tvl", as at start (for tests that run several cases in one process).
void ResetFileDialogExtension();

// Writes the pane's text to `path` exactly as the pane keeps it: 1 written, 0 failed.
int32_t WritePane(const std::string& path);

// The help page shipped with the program; empty when it cannot be found.
std::string HelpPagePath();
// The web address set when the program was built; empty when none was.
std::string WebSiteAddress();

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The platform-free steps of the main window procedure: what happens when the window is created
// and destroyed, when the pane reports a change or lack of space, and when the user asks to
// close. The Qt main window calls these; tests call them with the headless layer.
#pragma once

#include <string>

#include "ui/pane_events.h"

namespace tav {

// Window creation: clears `Modified`, takes the command-line tail as `CurrentFile`, grays the
// items that need a project, sets the title and opens a named existing project file.
void OnMainWindowCreate(const std::string& commandLineTail);

// Window destruction: shuts the database library down (it is shut down again after the loop).
void OnMainWindowDestroy();

// The save prompt "Save current changes in <name>?" with Yes, No and Cancel. Yes saves; when
// saving fails or is cancelled the answer becomes Cancel.
int AskSaveChanges(const std::string& name);

// A file that could not be read or written: `format` with its "%s" replaced by `name`, or by
// "(untitled)" when the name is empty, in a box with the exclamation icon.
void ShowFileError(const std::string& format, const std::string& name);

// Close request or end of session: false keeps the window open.
bool OnCloseRequest();

// True when `path`, upper-cased, contains ".TVL" and names an existing file.
bool NamesProjectFile(const std::string& path);

}  // namespace tav

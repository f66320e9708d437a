// SPDX-License-Identifier: Apache-2.0
// The main window's commands that work on the open project: creating, editing and opening a
// project (10, 16, 11, 101, and the recent items 201..206), training (30, 31, 39), the statistics
// report (74), and the maintenance and evaluation commands (36..38, 42, 70, 71, 73, 86..88).
#pragma once

#include <cstdint>

namespace tav {

// Runs one of the commands above; other ids do nothing. The result is always 0.
int32_t RunProjectCommand(int32_t id);

// Command 10: empties the pane, shows the project dialog for a new project and, when it was
// confirmed, connects database 1 to the new project.
void NewProject();
// Command 16: the project dialog on the open project.
void EditProject();
// The open dialog's filter for project files (command 11 is carried out with the pane's files).
// Linux names are case-sensitive: the pattern comes in both cases.
inline constexpr char kProjectFilter[] = "Tavolin Project Files (*.tvl *.TVL)";

// Command 101: opens the project whose file is CurrentFile and connects database 1 to it.
void OpenCurrentProject();

// Commands 201..206: opens the project file the recent item names, when it exists.
void OpenRecentProject(int32_t id);

}  // namespace tav

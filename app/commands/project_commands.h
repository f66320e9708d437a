// The main window's commands that work on the open project: opening a project (101, and the
// recent items 201..206), training (30, 31, 39), the statistics report (74), and the
// maintenance and evaluation commands (36..38, 42, 70, 71, 73, 86..88).
#pragma once

#include <cstdint>

namespace tav {

// Runs one of the commands above; other ids do nothing. The result is always 0.
int32_t RunProjectCommand(int32_t id);

// Command 101: opens the project whose file is CurrentFile and connects database 1 to it.
void OpenCurrentProject();

// Commands 201..206: opens the project file the recent item names, when it exists.
void OpenRecentProject(int32_t id);

}  // namespace tav

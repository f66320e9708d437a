// SPDX-License-Identifier: Apache-2.0
// The settings file "tavolin.ini": the six most recent projects, most recent first, one lower-
// cased project-file path per line, in the user's configuration folder.
#pragma once

#include <string>
#include <vector>

#include "project/project_info.h"

namespace tav {

// $TAVOLIN_SETTINGS_DIR (a folder; tests set it) + "tavolin.ini" when that variable is set;
// otherwise $XDG_CONFIG_HOME/tavolin/tavolin.ini, or ~/.config/tavolin/tavolin.ini. The same
// file for the desktop program and the command line, wherever each was started from, and
// known before anything is recorded: it does not depend on the program's folder.
std::string SettingsFilePath();

// Moves the open project (path2root + sname + ".tvl", lower-cased) to the top of the list.
// Read and write failures are not reported.
void RememberRecentProject();
void RememberRecentProject(const ProjectInfo& project);

// Takes `entry` (a line as RecentProjects gives it) off the list.
void ForgetRecentProject(const std::string& entry);
// The list after remembering `entry` (already lower-cased) in a file that held `content`.
std::string RememberedList(const std::string& content, const std::string& entry);

// The lines of the settings file in file order (at most six); empty when it does not exist.
std::vector<std::string> RecentProjects();

}  // namespace tav

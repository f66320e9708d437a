// The settings file "tavolin.ini": the six most recent projects, most recent first, one lower-
// cased project-file path per line. It lies next to the program when that folder is writable,
// otherwise in the user's configuration folder.
#pragma once

#include <string>
#include <vector>

namespace tav {

// $TAVOLIN_SETTINGS_DIR (a folder; tests set it) + "tavolin.ini" when that variable is set;
// otherwise ProgramFolder() + "tavolin.ini" when the program's folder is writable; otherwise
// $XDG_CONFIG_HOME/tavolin/tavolin.ini, or ~/.config/tavolin/tavolin.ini.
std::string SettingsFilePath();

// Moves the open project (path2root + sname + ".tvl", lower-cased) to the top of the list.
// Read and write failures are not reported.
void RememberRecentProject();

// The list after remembering `entry` (already lower-cased) in a file that held `content`.
std::string RememberedList(const std::string& content, const std::string& entry);

// The lines of the settings file in file order (at most six); empty when it does not exist.
std::vector<std::string> RecentProjects();

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The recent projects of the settings file as numbered items of the File menu (201..206, with
// the separator 2401), filled at the first activation of the menu, and the path an item names.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Sets or inserts one item per line of the settings file before Exit, then the separator once.
// Does nothing when the settings file does not exist.
void LoadRecentProjects();

// "&" + number + " " + path, so the number is the item's mnemonic.
std::string RecentItemText(int32_t number, const std::string& path);
// The text after the first blank of an item's text; empty when there is no blank.
std::string RecentItemPath(const std::string& itemText);

// The settings file keeps paths lower-cased; on a case-sensitive file system the file is found
// again by matching each missing level without regard to case. Returns `path` itself when it
// exists or when no level matches.
std::string FindFoldedPath(const std::string& path);

}  // namespace tav

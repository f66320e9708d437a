// SPDX-License-Identifier: Apache-2.0
// Carrying a SQLite project to another machine as one folder: the project file (its folders
// relative), a consistent copy of the database whose trained-file records name the folder, the
// project log and every essay folder of the project. Importing the folder is relinking it
// where it now lies.
#pragma once

#include <string>

namespace tav {

// Exports the open project (database 1 open on it) into `folder`, which must not exist or be
// empty. Database 1 is closed afterwards. False with the reason in `report`, or true with
// what was written.
bool ExportOpenProject(const std::string& folder, std::string& report);

}  // namespace tav

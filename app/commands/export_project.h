// SPDX-License-Identifier: Apache-2.0
// Carrying a project to another machine as one folder: the project file (its folders relative),
// a consistent copy of the database as a SQLite file (a server project's tables included) whose
// trained-file records name the folder, the project log and every essay folder of the project.
// Importing the folder is relinking it where it now lies, or loading its tables into a server.
#pragma once

#include <string>

namespace tav {

// Exports the open project (database 1 open on it) into `folder`, which must not exist or be
// empty. Database 1 is closed afterwards. False with the reason in `report`, or true with
// what was written.
bool ExportOpenProject(const std::string& folder, std::string& report);

// Loads an exported project (the SQLite file beside `projectFile`) into the server data source
// `dsn`: its tables are created there first (a data source that holds them already is refused)
// and filled, and the project file dsn + ".tvl" beside `projectFile` is written naming it, for
// relinking next. Uses database 1. False with the reason in `report`; `newFile` is its path.
// A load that fails half-way drops the tables it made; one that was stopped (killed) leaves
// the mark UnfinishedImportMark beside the project file, and the next load of the same folder
// into the same data source replaces what it left.
bool LoadExportIntoDataSource(const std::string& projectFile, const std::string& dsn,
                              std::string& newFile, std::string& report);
std::string UnfinishedImportMark(const std::string& projectFile, const std::string& dsn);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// A project moved as a whole (another folder, another machine): its folders that lay below the
// old project folder are rebased onto the folder the project file now lies in, the records of
// trained files follow them, and a SQLite project's data source is registered for the
// database beside the project file.
#pragma once

#include <string>
#include <vector>

#include "project/project_info.h"

namespace tav {

// Whether the SQLite project read from `projectFile` needs relinking: a database lies beside
// the project file, and the data source is missing or names another database, or the file
// still names another project folder. `why` then says which.
bool NeedsRelink(const std::string& projectFile, const ProjectInfo& project, std::string& why);

// Relinks the project file. Uses database 1 (closed again before it returns). Returns false
// with the reason in `report`, or true with what changed in `report` (lines ending in "\r\n").
// A data source that names another project's existing database stays that project's: this one
// is registered under its suffixed name (FreeSourceName).
bool RelinkProject(const std::string& projectFile, std::string& report);

// Moves trained-file records: each path that starts with a move's `from` folder gets its `to`
// folder instead (the first move that applies), in one write transaction on database 1.
struct FolderMove {
    std::string from, to;  // both end with "/"
};
bool MoveTrainedFileRecords(const std::vector<std::string>& paths,
                            const std::vector<FolderMove>& moves, int& moved, std::string& why);
// The same for every trained file of the database.
bool MoveAllTrainedFiles(const std::vector<FolderMove>& moves, int& moved, std::string& why);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// Opening a project, the same checks for the desktop and the command line: the project file
// first (readable, named, with groups and sound priors), then its database on database 1 (one
// the project may reach, connected, prepared, of the named engine, holding the project's
// tables). Each side words the fault in its own way.
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

// Where opening stopped, in the order the checks run.
enum class OpenFault {
    None,
    NoFile,       // no regular file at the path
    Unreadable,   // the file cannot be read
    NoName,       // no short name
    NoGroups,     // fewer than one group
    BadName,      // a short name that cannot name a data source
    Priors,       // detail: the problem with the priors, naming the line
    Refused,      // detail: why the project may not reach the database (before connecting)
    Unreachable,  // detail: the driver's text
    Unprepared,   // detail: the session settings the database refused
    OtherEngine,  // detail: how the database differs from the named engine
    NoTables,     // detail: the real cause when one is known (a read-only folder), else ""
};

struct OpenOutcome {
    OpenFault fault = OpenFault::None;
    std::string detail;
    bool Ok() const { return fault == OpenFault::None; }
};

// Reads the project file at `path` into `project` and checks it, without touching a database.
OpenOutcome ReadProjectToOpen(const std::string& path, ProjectInfo& project);

// Connects `project`'s database on database 1 and checks it; the store is brought up to date
// when every check passed. After a fault past connecting, database 1 is closed again.
OpenOutcome OpenProjectDatabase(const ProjectInfo& project);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// Joining a project that lives on a server: a second user writes their own project file for
// the tables someone else created, after the tables prove to be a Tavolin token database. The
// groups and training folders come from what the database has counted when not given.
#pragma once

#include <string>
#include <vector>

#include "project/engine.h"
#include "project/project_info.h"

namespace tav {

// What the server database tells about its project.
struct ServerProject {
    Engine engine = Engine::Other;
    int groups = 0;  // the highest group with trained essays; 0 when nothing is trained
    // Per group (index 1..groups): the one folder all of its trained files lie in, or empty
    // when they lie in several or the group has none.
    std::vector<std::string> trainFolders;
    TextRules text;  // the rules its owner chose
};

// Opens the data source `sname` on database 1 (the open project gets its database back
// afterwards), checks that it is a PostgreSQL or MariaDB database holding the four tables with
// their columns, and reads what it has counted. Returns why it cannot be joined (the driver's
// or the database's own text included), empty on success.
std::string ReadServerProject(const std::string& sname, ServerProject& found);

// Fills the groups and training folders of `project` that the caller left open (incats 0,
// empty folders) from `found`, and its dbprogram. Returns what is still missing, empty when the
// project is complete.
std::string CompleteJoinedProject(const ServerProject& found, ProjectInfo& project);

}  // namespace tav

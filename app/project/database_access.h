// SPDX-License-Identifier: Apache-2.0
// Which database a project may open: the SQLite file beside its project file, through the data
// source that names that very file, or the server data source its short name names. A project
// file is outside input, so these checks run on every open, not only when a project is made.
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

// The connection text for the data source sname: "DSN=" + sname. Empty when the name holds
// ';', '{', '}' or '=', which would add attributes of their own to the connection.
std::string SourceConnection(const std::string& sname);

// Why the project may not open its database, before connecting ("" when it may): a short name
// that could not be given at creation; for a SQLite project a missing database file, a file that
// is not a SQLite database (it is never opened, so never written), a data source that is not
// registered or names another file; for a server project a data source of the SQLite driver.
std::string DatabaseAccessRefusal(const ProjectInfo& project);

// After connecting (PrepareConnection has found the engine): why the database is not the kind the
// project names ("" when it is).
std::string EngineRefusal(const ProjectInfo& project);

// The real cause when a SQLite project's database cannot be read although it opened: a project
// folder that cannot be written (the database keeps its journal beside its file); "" otherwise.
std::string ReadOnlyFolderCause(const ProjectInfo& project);

}  // namespace tav

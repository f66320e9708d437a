// SPDX-License-Identifier: Apache-2.0
// Where a server project's tables live, for reports: the engine and its version, the server
// (host or socket folder) and the database, as the driver of database 1 names them. The
// connection string is never shown: it may hold a password.
#pragma once

#include <string>

namespace tav {

// "PostgreSQL 15.10, server /tmp/pg (port 5432), database tavolin" - or, for a SQLite project,
// an empty text (its database is the file beside the project file).
std::string ServerPlace();

// The report line the statistics start with on a server project: "Database: " + ServerPlace()
// + " (data source NAME)" and CR LF; empty for a SQLite project.
std::string ServerPlaceLine(const std::string& sname);

}  // namespace tav

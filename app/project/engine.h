// SPDX-License-Identifier: Apache-2.0
// The database engine behind a project's data source and the few things that differ between
// engines: its name in the project file, what a connection needs first, and how the database is
// compacted. Everything else the program sends is SQL that every engine accepts.
#pragma once

#include <string>

namespace tav {

enum class Engine { Sqlite, Postgres, Mariadb, Other };

// The engine from the DBMS name a driver reports ("SQLite", "PostgreSQL", "MariaDB", "MySQL").
Engine EngineOfDbmsName(const std::string& dbmsName);
// The project file's `dbprogram`: "SQLITE", "POSTGRESQL", "MARIADB" (anything else: Other).
const char* DbProgramOf(Engine engine);
Engine EngineOfDbProgram(const std::string& dbprogram);
// For messages: "SQLite", "PostgreSQL", "MariaDB".
const char* EngineLabel(Engine engine);

// The engine of database 1 as found when it was opened (SQLite before that).
Engine CurrentEngine();
// Whether the open database is a node of a Galera cluster (found by PrepareConnection).
bool OnClusterNode();

// Asks database 1's driver for its DBMS name, remembers the engine and sets the connection up:
// on MariaDB a backslash in a literal is an ordinary character, as on the other engines, and
// the session reads committed data; on a Galera cluster node every read waits until the node
// has applied the commits made before it. False, with the database's message in `error`, when a
// statement of it fails.
bool PrepareConnection(std::string& error);

// The natural logarithm's function name: "ln" on PostgreSQL, "log" elsewhere.
const char* NaturalLogFunction(Engine engine);

}  // namespace tav

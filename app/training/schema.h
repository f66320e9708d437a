// SPDX-License-Identifier: Apache-2.0
// The token database's tables on every engine. schema.sql is the one definition: the build
// makes SQLite's template blank.db from it, and a project on a server engine gets the same
// tables created in that engine's types, with the keys that keep concurrent training exact.
#pragma once

#include <string>
#include <vector>

#include "project/engine.h"

namespace tav {

// schema.sql as built into the program.
const char* SchemaText();

// The statements that create the tables on `engine`: REAL becomes DOUBLE PRECISION (PostgreSQL)
// or DOUBLE (MariaDB), text columns compare byte by byte (COLLATE "C"; utf8mb4_bin), tables
// with many rows get a rowid column numbering them as SQLite does, and each token table gets a
// unique key on token and kind, calib one on path and group.
std::vector<std::string> SchemaStatements(Engine engine);

// The statements that create the model-version table (with its one row) and the probability
// stamps, for a database made before they existed.
std::vector<std::string> VersionTableStatements(Engine engine);

// Whether database 1 already holds any of the token database's tables.
bool HoldsTokenTables();

// Drops every table of the token database that database 1 holds. False, with the database's
// message in `error` and the tables not yet dropped named, when one cannot be dropped.
bool DropTokenTables(std::string& error);

// Creates the tables on database 1. False, with the database's message in `error`, when a
// statement fails (on a server the tables made before it stay; the message names the statement).
bool CreateTokenTables(Engine engine, std::string& error);

}  // namespace tav

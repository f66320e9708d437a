// SPDX-License-Identifier: Apache-2.0
// A new project's database: the template blank.db copied to path2root + sname + ".db" and
// registered as the user's ODBC data source for the SQLite3 driver, so that "DSN=" + that name
// opens it. The name is sname, or sname with a suffix of its own when another project of the
// same short name holds sname already.
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

inline constexpr char kTemplateName[] = "blank.db";
inline constexpr char kSqliteDriver[] = "SQLite3";

// path2root + sname + ".db"
std::string DatabaseFile(const ProjectInfo& project);

// The template: the current folder, then ProgramFolder, then the installed data folder, then
// the build's data folder. Empty when there is none.
std::string FindTemplate();

// Whether a short name can be a data source name and a file name: not empty, no control
// characters, none of []{}(),;?*=!@ and no "/" or "\".
bool IsUsableSourceName(const std::string& sname);

// Registers a user data source: Driver=SQLite3, Database=dbFile, JournalMode=WAL,
// SyncPragma=NORMAL. Replaces an older definition of the same name and keeps every other
// entry of the list; false, with the reason, when the entry did not take.
bool RegisterDataSource(const std::string& sname, const std::string& dbFile, std::string& why);

// Whether two paths name the same file (by their text, or by the file system when both exist).
bool SameFile(const std::string& a, const std::string& b);

// The "Database" attribute of the user or system data source sname; empty when there is none.
std::string RegisteredDatabase(const std::string& sname);
// Its "Driver" attribute; empty when there is none.
std::string RegisteredDriver(const std::string& sname);
// The driver of a data source sname that Tavolin did not register (any driver but SQLite3), or
// an empty text. Such a data source is never overwritten.
std::string ForeignDataSource(const std::string& sname);

// The data source that opens the project's database. A server project's is its short name. A
// SQLite project's is its short name unless that one names another database and the suffixed
// name (SuffixedSourceName) names this project's file; then the suffixed one.
std::string ProjectSource(const ProjectInfo& project);
// The short name with "-" and eight hex digits of the database file's path: stable for one
// file, and as short as a data source name must be (the short name is cut to fit).
std::string SuffixedSourceName(const ProjectInfo& project);
// The name a SQLite project's database is (re)registered under: the short name when it is
// free, names this database or names a database that is gone; else (another project's, or a
// data source of another driver) the suffixed name.
std::string FreeSourceName(const ProjectInfo& project);

// Copies the template and registers the data source. Refuses, with a message, to replace an
// existing database file (it may hold a trained database) and to overwrite a data source of
// another driver; a short name that another project's data source holds gets the suffixed
// name. Every failure
// is shown; the result says whether the project now has its database.
bool ProvisionDatabase();
bool ProvisionDatabase(const ProjectInfo& project);

}  // namespace tav

// A new project's database: the template blank.db copied to path2root + sname + ".db" and
// registered as the user's ODBC data source sname for the SQLite3 driver, so that
// "DSN=" + sname opens it.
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
// SyncPragma=NORMAL. Replaces an older definition of the same name.
bool RegisterDataSource(const std::string& sname, const std::string& dbFile);

// Whether two paths name the same file (by their text, or by the file system when both exist).
bool SameFile(const std::string& a, const std::string& b);

// The "Database" attribute of the user or system data source sname; empty when there is none.
std::string RegisteredDatabase(const std::string& sname);
// Its "Driver" attribute; empty when there is none.
std::string RegisteredDriver(const std::string& sname);
// The driver of a data source sname that Tavolin did not register (any driver but SQLite3), or
// an empty text. Such a data source is never overwritten.
std::string ForeignDataSource(const std::string& sname);

// Copies the template and registers the data source. Refuses, with a message, to replace an
// existing database file (it may hold a trained database), to overwrite a data source of
// another driver and to take over one that names another project's existing database. Every failure
// is shown; the result says whether the project now has its database.
bool ProvisionDatabase();
bool ProvisionDatabase(const ProjectInfo& project);

}  // namespace tav

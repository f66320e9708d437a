// SPDX-License-Identifier: Apache-2.0
#include "commands/new_project.h"

#include <odelix.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

#include "commands/settings.h"
#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "project/provisioning.h"
#include "project/shared_text_rules.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "training/schema.h"

namespace tav {

std::string SourceNameRefusal(const std::string& sname) {
    if (IsUsableSourceName(sname)) return {};
    return "'" + sname + "' cannot name a data source: use letters, digits, '_', '-' or '.'";
}

// Checks the root, the two other single folders and both folders of each group, and returns a
// message for the first one a project file could not hold; empty when all can be stored.
std::string FolderRefusal(const ProjectInfo& project) {
    std::vector<std::string> folders{project.path2root, project.path2msa, project.path2new};
    for (int g = 1; g <= project.incats; ++g) {
        // The folder lists may be shorter than the number of groups, so each index is checked
        // before it is used.
        if (static_cast<size_t>(g) < project.path2train.size())
            folders.push_back(project.path2train[g]);
        if (static_cast<size_t>(g) < project.path2trial.size())
            folders.push_back(project.path2trial[g]);
    }
    for (const std::string& folder : folders) {
        if (!ProjectFileCanHold(folder)) {
            return "the folder '" + folder +
                   "' cannot be stored in a project file: it holds '=' or a line break, or a "
                   "blank at either end";
        }
    }
    return {};
}

// Lists the training and trial folders that are named but are not directories. An empty entry
// means no folder was given and is passed over; a folder used by several groups is listed once.
std::vector<std::string> MissingFolders(const ProjectInfo& project) {
    std::vector<std::string> missing;
    for (int g = 1; g <= project.incats; ++g) {
        for (const auto* list : {&project.path2train, &project.path2trial}) {
            if (static_cast<size_t>(g) >= list->size()) continue;
            const std::string& folder = (*list)[g];
            // With an error code the check does not throw; a path that cannot be examined counts
            // as missing.
            std::error_code ec;
            if (folder.empty() || std::filesystem::is_directory(folder, ec)) continue;
            if (std::find(missing.begin(), missing.end(), folder) == missing.end())
                missing.push_back(folder);
        }
    }
    return missing;
}

// The project file must be new for every kind of project. The database file and the data source
// are looked at for SQLite only; for a server source, CreateTablesOnDataSource does the check for
// existing tables.
std::string NewProjectRefusal(const ProjectInfo& project) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string projectFile = project.path2root + project.sname + ".tvl";
    if (fs::exists(projectFile, ec)) {
        return "the project " + projectFile +
               " exists already; use it, or remove it and its database first";
    }
    if (project.dbprogram != kSqliteKind) return {};
    const std::string dbFile = DatabaseFile(project);
    if (fs::exists(dbFile, ec)) {
        return "the database " + dbFile + " exists already; it may hold a trained project";
    }
    // A data source Tavolin did not register is never overwritten.
    if (const std::string driver = ForeignDataSource(project.sname); !driver.empty()) {
        return "the data source '" + project.sname + "' is defined for the driver " + driver +
               " and is left as it is; give the new project another name, or create it on that "
               "data source as a PostgreSQL or MariaDB project";
    }
    return {};
}

// Keeps its own copy of the project, so the destructor reopens the source that was in use at
// construction even if gProject changes in between.
OpenProjectBack::OpenProjectBack() : open_(SQL_DatabaseIsOpen(kDb) != 0), project_(gProject) {}

OpenProjectBack::~OpenProjectBack() {
    if (!open_) return;
    // Database 1 may still hold the other source, on an early return for instance, so it is closed
    // before the project's own source is opened there.
    SQL_CloseDatabase(kDb);
    int32_t prompt = 0;
    std::string error;
    // The session settings are applied only to a connection that opened. A destructor has no
    // result to return, so a failure here is not reported.
    if (SQL_Okay(SQL_OpenDatabase(kDb, SourceConnection(ProjectSource(project_)), prompt)))
        PrepareConnection(error);
}

namespace {

// The table a CREATE TABLE statement makes; empty for any other statement.
std::string TableMade(const std::string& sql) {
    // Anchored at the start: "CREATE TABLE calib (" gives "calib", while a CREATE INDEX statement
    // gives nothing and so is never listed for dropping.
    static const std::regex create("^CREATE TABLE ([A-Za-z0-9_]+)");
    std::smatch match;
    return std::regex_search(sql, match, create) ? match[1].str() : std::string();
}

// Creates the tables on database 1; when a statement fails (a right missing half-way, such as
// INDEX on MariaDB) the tables made so far are dropped again, so that a retry after the right
// is granted finds the data source as it was. Nothing else is dropped: the data source held
// none of the tables before.
bool CreateTablesOrNone(Engine engine, std::string& error) {
    std::vector<std::string> made;
    for (const std::string& sql : SchemaStatements(engine)) {
        SQL_ErrorClearAll();
        if (Accepted(RunStatement(kStmt, sql))) {
            if (std::string table = TableMade(sql); !table.empty()) made.push_back(table);
            continue;
        }
        // The message is taken before the drops below, which clear the errors. The statement is
        // cut at its first "(", so the user sees which table or index failed without the column
        // list.
        error = DatabaseMessage() + " (" + sql.substr(0, sql.find('(')) + ")";
        std::string left;
        // Drops in reverse order of creation. A refused drop does not end the loop; its table is
        // noted and the others are still tried.
        for (auto table = made.rbegin(); table != made.rend(); ++table) {
            SQL_ErrorClearAll();
            if (!Accepted(RunStatement(kStmt, DropTableSql(*table)))) {
                left += (left.empty() ? "" : ", ") + *table;
            }
        }
        if (!left.empty()) {
            error += "; the tables made before could not be removed again (" + left + ": " +
                     DatabaseMessage() + "): drop them before a retry";
        }
        return false;
    }
    return true;
}

}  // namespace

// On success database 1 stays open on the source and the caller must close it; on failure it is
// closed. `sqliteAdvice` ends the message given for a SQLite source, since each caller has a
// different way out to offer.
std::string OpenServerSource(const std::string& sname, const std::string& sqliteAdvice,
                             Engine& engine) {
    const std::string connection = SourceConnection(sname);
    if (connection.empty()) return SourceNameRefusal(sname);
    int32_t prompt = 0;
    SQL_ErrorClearAll();
    if (!SQL_Okay(SQL_OpenDatabase(kDb, connection, prompt))) {
        return "the data source '" + sname + "' cannot be opened: " + DatabaseMessage();
    }
    std::string failure, error;
    // The order matters: the engine is asked for only once the session settings are accepted, and
    // `engine` is assigned inside the second condition, so the last branch can test it.
    if (!PrepareConnection(error)) {
        failure = "the data source '" + sname + "' refused the session settings: " + error;
    } else if ((engine = CurrentEngine()) == Engine::Other) {
        failure = "the data source '" + sname +
                  "' is not a PostgreSQL or MariaDB database; Tavolin cannot use it";
    } else if (engine == Engine::Sqlite) {
        failure = "the data source '" + sname + "' is a SQLite database; " + sqliteAdvice;
    }
    if (!failure.empty()) SQL_CloseDatabase(kDb);
    return failure;
}

// Creates the tables and stores the text rules on a server source, returning the reason on failure
// and empty on success. Database 1 is closed at the end either way, and `back` then reopens the
// project that was open before.
std::string CreateTablesOnDataSource(const std::string& sname, Engine& engine,
                                     const TextRules& rules) {
    OpenProjectBack back;
    // A SQLite project's database is the file beside its project file, which Tavolin makes and
    // registers itself.
    std::string failure =
        OpenServerSource(sname, "create a SQLite project without naming a data source", engine);
    if (!failure.empty()) return failure;
    std::string error;
    // This check must come before the creation: CreateTablesOrNone drops what it made after a
    // failure, and relies on none of the tables having been there.
    if (HoldsTokenTables()) {
        failure = "the data source '" + sname +
                  "' already holds tables of a token database (run1, stem, calib or trainsize); "
                  "they are left as they are";
    } else if (!CreateTablesOrNone(engine, error)) {
        failure = "the tables could not be created in the data source '" + sname + "': " + error;
    } else if (!ReplaceSharedTextRules(rules, error)) {  // a table left by erased tables goes
        failure = "the text rules could not be kept in the data source '" + sname + "': " + error;
    }
    SQL_CloseDatabase(kDb);
    return failure;
}

// Writes the project file, then for SQLite makes the database too. A server project's tables are
// not made here; they come from CreateTablesOnDataSource.
bool CreateProject(ProjectInfo& project) {
    if (!WriteProjectFile(project)) return false;
    if (project.dbprogram == kSqliteKind && !ProvisionDatabase(project)) {
        std::error_code ec;
        // Without its database the project file is taken away again; left behind, it would make
        // NewProjectRefusal turn down a retry under the same name.
        std::filesystem::remove(project.path2root + project.sname + ".tvl", ec);
        return false;
    }
    // Reached only when every step succeeded, so a project that failed half-way does not enter the
    // recent ones.
    RememberRecentProject(project);
    return true;
}

}  // namespace tav

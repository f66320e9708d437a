// SPDX-License-Identifier: Apache-2.0
#include "commands/export_project.h"

#include <odelix.h>

#include <filesystem>
#include <vector>

#include "commands/new_project.h"
#include "commands/relink_project.h"
#include "project/backup.h"
#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "training/project_tables.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// Where an essay folder goes in the export: below the project folder it keeps its place; any
// other folder goes to "essays/" + `name`.
std::string ExportedFolder(const std::string& folder, const std::string& root,
                           const std::string& target, const std::string& name) {
    // The closing slash makes the prefix test match whole folder names only. With root "/p/demo/"
    // and target "/x/", "/p/demo/train1" becomes "/x/train1/", while "/q/old" with name "train1"
    // lies outside and becomes "/x/essays/train1/".
    const std::string from = WithSlash(folder);
    if (from.compare(0, root.size(), root) == 0) return target + from.substr(root.size());
    return target + "essays/" + name + "/";
}

// Opens the SQLite file as database 1 through the driver itself: an exported copy has no data
// source of its own. Its values end at ";", so a path holding one is refused before.
bool OpenDatabaseFile(const std::string& dbFile, std::string& why) {
    int32_t prompt = 0;
    SQL_ErrorClearAll();
    if (!SQL_Okay(SQL_OpenDatabase(
            1, std::string("DRIVER=") + kSqliteDriver + ";Database=" + dbFile, prompt))) {
        why = DatabaseMessage();
        return false;
    }
    // True means database 1 is open and the caller has to close it. A failed preparation closes it
    // here, so after false there is nothing left to close.
    if (PrepareConnection(why)) return true;
    SQL_CloseDatabase(kDb);
    return false;
}

// Writes the open project's database (database 1, closed afterwards) to the SQLite file
// `dbCopy`: a SQLite database copied by its engine, a server's tables read into a file made
// from the template.
bool WriteDatabaseCopy(const ProjectInfo& open, const std::string& dbCopy, std::string& why) {
    SQL_ErrorClearAll();
    if (EngineOfDbProgram(open.dbprogram) == Engine::Sqlite) {
        const bool copied =
            SQL_Okay(SQL_Statement(kDb, kStmt, ODX_EXECUTE_DIRECT, BackupSql(dbCopy)));
        // The reason is fetched while the connection is still open; the close below happens
        // whether or not the copy succeeded.
        why = copied ? "" : "the database could not be copied: " + DatabaseMessage();
        SQL_CloseDatabase(kDb);
        return copied;
    }
    // Source and copy both use database 1, so they can't be open together: the rows are held in
    // memory while the server's connection is closed and the file is opened in its place.
    std::vector<TableRows> tables;
    const bool read = ReadProjectTables(tables, why);
    SQL_CloseDatabase(kDb);
    if (!read) return false;
    const std::string blank = FindTemplate();
    std::error_code ec;
    if (blank.empty() || !fs::copy_file(blank, dbCopy, ec)) {
        why = "the template database " + std::string(kTemplateName) +
              (blank.empty() ? " was not found" : " could not be copied: " + ec.message());
        return false;
    }
    if (!OpenDatabaseFile(dbCopy, why)) {
        why = "the new database cannot be opened: " + why;
        return false;
    }
    const bool written = WriteProjectTables(tables, why);
    SQL_CloseDatabase(kDb);
    if (!written) why = "the tables could not be written into " + dbCopy + ": " + why;
    return written;
}

}  // namespace

// Copies the essay folders and log first, then the database, then moves the trained-file records
// inside the copy, and writes the project file last. gProject itself is not changed. Refusals up
// to the folder copying leave database 1 open; from WriteDatabaseCopy on it ends closed, on
// success too, so a caller that goes on with the project must open it again. A failure midway
// leaves what was already written, and another try at that folder is then refused as not empty.
bool ExportOpenProject(const std::string& folder, std::string& report) {
    const ProjectInfo& open = gProject;
    std::error_code ec;
    // The path is made absolute and normalised because it becomes the root of the exported project
    // and the start of its folder paths.
    const std::string target = WithSlash(fs::absolute(folder, ec).lexically_normal().string());
    if (fs::exists(target, ec) && !fs::is_empty(target, ec)) {
        report = "the export folder " + target + " is not empty";
        return false;
    }
    // The copy is opened through a driver connection string, whose values end at ";".
    if (target.find(';') != std::string::npos) {
        report = "the export folder's path may not hold \";\": " + target;
        return false;
    }
    fs::create_directories(target, ec);
    if (ec) {
        report = "the export folder " + target + " cannot be made: " + ec.message();
        return false;
    }

    // The essay folders and where they go; the records of trained files follow them.
    ProjectInfo exported = open;
    exported.dbprogram = kSqliteKind;  // a server project travels as a SQLite file
    const std::string root = WithSlash(open.path2root);
    std::vector<FolderMove> moves;
    // Rewrites one folder of the exported project and notes the move, so that the files, the
    // project file and the database records all follow the same mapping. An unset folder stays
    // unset.
    auto carry = [&](std::string& path, const std::string& name) {
        if (path.empty()) return;
        const std::string to = ExportedFolder(path, root, target, name);
        moves.push_back({WithSlash(path), to});
        path = to;
    };
    carry(exported.path2new, "new");
    for (int g = 1; g <= open.incats; ++g) {
        carry(exported.path2train[g], "train" + std::to_string(g));
        carry(exported.path2trial[g], "trial" + std::to_string(g));
    }
    // The project folder's own entry serves the trained-file records; the copying loop passes it
    // over.
    moves.push_back({root, target});
    exported.path2root = target;
    int folders = 0;
    for (const FolderMove& move : moves) {
        // Copying the root would take everything in the project folder along, not just essays. A
        // folder that doesn't exist is skipped without an error and isn't counted in the report.
        if (move.from == root || !fs::is_directory(move.from, ec)) continue;
        fs::create_directories(move.to, ec);
        // Essay folders may be shared or lie inside one another, so a file can already have
        // arrived with an earlier move; skipping it keeps the copy from failing.
        fs::copy(move.from, move.to, fs::copy_options::recursive | fs::copy_options::skip_existing,
                 ec);
        if (ec) {
            report = "the essays of " + move.from + " could not be copied: " + ec.message();
            return false;
        }
        ++folders;
    }
    const std::string log = root + open.sname + ".log";
    // The log is optional: the export goes on whether or not it is there or can be copied.
    if (fs::exists(log, ec)) fs::copy_file(log, target + open.sname + ".log", ec);

    // A consistent copy of the database, then its trained-file records moved to the export.
    const std::string dbCopy = target + open.sname + ".db";
    if (std::string why; !WriteDatabaseCopy(open, dbCopy, why)) {
        report = why;
        return false;
    }
    if (std::string why; !OpenDatabaseFile(dbCopy, why)) {
        report = "the copied database cannot be opened: " + why;
        return false;
    }
    std::string why;
    int moved = 0;
    const bool ok = MoveAllTrainedFiles(moves, moved, why);
    SQL_CloseDatabase(kDb);
    if (!ok) {
        report = "the copied database's trained files could not be moved: " + why;
        return false;
    }
    // Written only once the database copy is complete and its records point into the export.
    if (!WriteProjectFile(exported)) {
        report = "the project file could not be written into " + target;
        return false;
    }
    report = "Exported " + open.sname + " to " + target + ": project file, database (" +
             std::to_string(moved) + " trained file records), " + std::to_string(folders) +
             " essay folders\r\n";
    return true;
}

// Carries an exported SQLite database over to the data source `dsn` and writes a project file for
// it. Database 1 must be free on entry, since it serves first the file and then the data source,
// and it is closed again on every return. `newFile` is set just before the project file is
// written, so it can hold a name even when the result is false.
bool LoadExportIntoDataSource(const std::string& projectFile, const std::string& dsn,
                              std::string& newFile, std::string& report) {
    ProjectInfo project;
    if (!ReadProjectFile(projectFile, project) || project.incats < 1 ||
        EngineOfDbProgram(project.dbprogram) != Engine::Sqlite) {
        report = "not a project file that export wrote: " + projectFile;
        return false;
    }
    const std::string dbFile = DatabaseFile(project);
    std::error_code ec;
    // The path goes into a connection string, so one with ";" is refused along with a missing
    // file.
    if (!fs::is_regular_file(dbFile, ec) || dbFile.find(';') != std::string::npos) {
        report = "no database beside the project file: " + dbFile;
        return false;
    }
    std::vector<TableRows> tables;
    std::string why;
    if (!OpenDatabaseFile(dbFile, why)) {
        report = "the exported database cannot be opened: " + why;
        return false;
    }
    const bool read = ReadProjectTables(tables, why);
    SQL_CloseDatabase(kDb);
    if (!read) {
        report = "the exported database cannot be read: " + why;
        return false;
    }
    // Filled in while the tables are created; it later decides the kind of database the new
    // project file names.
    Engine engine = Engine::Other;
    if (const std::string failure = CreateTablesOnDataSource(dsn, engine); !failure.empty()) {
        report = failure;
        return false;
    }
    int32_t prompt = 0;
    SQL_ErrorClearAll();
    if (!SQL_Okay(SQL_OpenDatabase(kDb, SourceConnection(dsn), prompt))) {
        report = "the data source '" + dsn + "' cannot be opened: " + DatabaseMessage();
        return false;
    }
    // The preparation has to come first, as the statements follow the engine of database 1; if it
    // fails, no row is written.
    const bool written = PrepareConnection(why) && WriteProjectTables(tables, why);
    SQL_CloseDatabase(kDb);
    if (!written) {
        report = "the tables could not be loaded into the data source '" + dsn + "': " + why;
        return false;
    }
    // The project takes the data source's name: with dsn "marks" and root "/x/", the file is
    // "/x/marks.tvl".
    project.sname = dsn;
    project.dbprogram = DbProgramOf(engine);
    newFile = project.path2root + dsn + ".tvl";
    if (!WriteProjectFile(project)) {
        report = "the project file could not be written: " + newFile;
        return false;
    }
    return true;
}

}  // namespace tav

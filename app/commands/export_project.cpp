// SPDX-License-Identifier: Apache-2.0
#include "commands/export_project.h"

#include <odelix.h>

#include <filesystem>
#include <vector>

#include "commands/relink_project.h"
#include "project/backup.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "project/provisioning.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// Where an essay folder goes in the export: below the project folder it keeps its place; any
// other folder goes to "essays/" + `name`.
std::string ExportedFolder(const std::string& folder, const std::string& root,
                           const std::string& target, const std::string& name) {
    const std::string from = WithSlash(folder);
    if (from.compare(0, root.size(), root) == 0) return target + from.substr(root.size());
    return target + "essays/" + name + "/";
}

}  // namespace

bool ExportOpenProject(const std::string& folder, std::string& report) {
    const ProjectInfo& open = gProject;
    if (open.dbprogram != "SQLITE") {
        report = "export carries SQLite projects; the project " + open.sname + " lies in a " +
                 EngineLabel(EngineOfDbProgram(open.dbprogram)) + " data source";
        return false;
    }
    std::error_code ec;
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
    const std::string root = WithSlash(open.path2root);
    std::vector<FolderMove> moves;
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
    moves.push_back({root, target});
    exported.path2root = target;
    int folders = 0;
    for (const FolderMove& move : moves) {
        if (move.from == root || !fs::is_directory(move.from, ec)) continue;
        fs::create_directories(move.to, ec);
        fs::copy(move.from, move.to, fs::copy_options::recursive | fs::copy_options::skip_existing,
                 ec);
        if (ec) {
            report = "the essays of " + move.from + " could not be copied: " + ec.message();
            return false;
        }
        ++folders;
    }
    const std::string log = root + open.sname + ".log";
    if (fs::exists(log, ec)) fs::copy_file(log, target + open.sname + ".log", ec);

    // A consistent copy of the database, then its trained-file records moved to the export.
    const std::string dbCopy = target + open.sname + ".db";
    SQL_ErrorClearAll();
    const bool copied = SQL_Okay(SQL_Statement(1, 1, 3, BackupSql(dbCopy)));
    const std::string copyMessage = copied ? "" : DatabaseMessage();
    SQL_CloseDatabase(1);
    if (!copied) {
        report = "the database could not be copied: " + copyMessage;
        return false;
    }
    int32_t prompt = 0;
    if (!SQL_Okay(SQL_OpenDatabase(
            1, std::string("DRIVER=") + kSqliteDriver + ";Database=" + dbCopy, prompt))) {
        report = "the copied database cannot be opened: " + DatabaseMessage();
        return false;
    }
    std::string why;
    int moved = 0;
    const bool ok = PrepareConnection(why) && MoveAllTrainedFiles(moves, moved, why);
    SQL_CloseDatabase(1);
    if (!ok) {
        report = "the copied database's trained files could not be moved: " + why;
        return false;
    }
    if (!WriteProjectFile(exported)) {
        report = "the project file could not be written into " + target;
        return false;
    }
    report = "Exported " + open.sname + " to " + target + ": project file, database (" +
             std::to_string(moved) + " trained file records), " + std::to_string(folders) +
             " essay folders\r\n";
    return true;
}

}  // namespace tav

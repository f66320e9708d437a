// SPDX-License-Identifier: Apache-2.0
#include "commands/relink_project.h"

#include <odelix.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/provisioning.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "training/token_store.h"
#include "training/write_retry.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// An empty prefix matches nothing here, so an unknown old folder cannot claim every path.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// Compares with the closing slash on, so the root folder itself matches but a sibling does not.
// From "/old/p/" to "/new/p/", "/old/p/corpus" becomes "/new/p/corpus/", while "/old/p2" stays as
// it is.
void Rebase(std::string& folder, const std::string& from, const std::string& to) {
    if (StartsWith(WithSlash(folder), from)) folder = to + WithSlash(folder).substr(from.size());
}

bool TrainedPaths(std::vector<std::string>& paths, std::string& why) {
    if (QueryTexts(CalibPathsSql(), kLongestPath, paths)) return true;
    why = "the trained files could not be read: " + DatabaseMessage();
    return false;
}

// The old project folder, seen from a trained file's path: a group's training folder as the
// project file holds it relative ("corpus/train/1/") ends the trained file's folder, and what
// comes before it is where the project lay when the file was trained.
std::string RootOfTrainedFiles(const ProjectInfo& asWritten,
                               const std::vector<std::string>& paths) {
    // The first trained file that fits a group's folder decides. With "corpus/train/1/" as the
    // relative folder, "/old/p/corpus/train/1/a.txt" yields "/old/p/". The result is empty when no
    // file fits.
    for (const std::string& path : paths) {
        const std::string folder = WithSlash(fs::path(path).parent_path().string());
        for (std::string relative : asWritten.path2train) {
            relative = WithSlash(relative);
            // An absolute or empty training folder says nothing about where the project lay.
            if (relative.empty() || relative.front() == '/') continue;
            // The group trains straight from the project folder, so the file's own folder is the
            // root.
            if (relative == "./") return folder;
            // The folder must be longer than the relative part, so that what remains is not an
            // empty root.
            if (folder.size() > relative.size() &&
                folder.compare(folder.size() - relative.size(), relative.size(), relative) == 0) {
                return folder.substr(0, folder.size() - relative.size());
            }
        }
    }
    return {};
}

// Moves the trained files' records from one folder to another, in one write transaction.
// An empty old root is found from the trained files themselves.
bool MoveTrainedFiles(const ProjectInfo& asWritten, std::string oldRoot, const std::string& newRoot,
                      int& moved, std::string& why) {
    moved = 0;
    std::vector<std::string> paths;
    if (!TrainedPaths(paths, why)) return false;
    if (oldRoot.empty()) oldRoot = RootOfTrainedFiles(asWritten, paths);
    // No root found, or a project that did not move, is a success with nothing to do; `moved`
    // stays 0.
    if (oldRoot.empty() || oldRoot == newRoot) return true;
    return MoveTrainedFileRecords(paths, {{oldRoot, newRoot}}, moved, why);
}

}  // namespace

bool MoveAllTrainedFiles(const std::vector<FolderMove>& moves, int& moved, std::string& why) {
    std::vector<std::string> paths;
    return TrainedPaths(paths, why) && MoveTrainedFileRecords(paths, moves, moved, why);
}

bool MoveTrainedFileRecords(const std::vector<std::string>& paths,
                            const std::vector<FolderMove>& moves, int& moved, std::string& why) {
    DatabaseFailure failure;
    const bool done = RunWriteTransaction(
        Writes::Records,
        [&] {
            // Reset inside the body, so that if the transaction runs it again the count starts
            // over instead of adding up.
            moved = 0;
            for (const std::string& path : paths) {
                // The order of `moves` matters: the first match wins and the break keeps a path
                // from being moved twice. Paths that match no move are left alone and not counted.
                for (const FolderMove& move : moves) {
                    if (!StartsWith(path, move.from)) continue;
                    if (!RunStoreSql(CalibMoveSql(path, move.to + path.substr(move.from.size()))))
                        return false;
                    ++moved;
                    break;
                }
            }
            return true;
        },
        failure);
    if (!done) why = failure.reason;
    return done;
}

// Checks run from the data source to the folder in the project file, and `why` gets the first
// reason found. File system errors go to `ec` instead of being thrown.
bool NeedsRelink(const std::string& projectFile, const ProjectInfo& project, std::string& why) {
    if (project.dbprogram != "SQLITE") return false;
    std::error_code ec;
    const std::string folder = WithSlash(fs::absolute(projectFile, ec).parent_path().string());
    const std::string dbFile = folder + project.sname + ".db";
    // Without a database beside the file there is nothing to link to; RelinkProject would refuse
    // such a project as well.
    if (!fs::exists(dbFile, ec)) return false;
    // The data source name is asked for as if the project's root were already this folder, since
    // the file may still name the old one.
    ProjectInfo here = project;
    here.path2root = folder;
    const std::string source = ProjectSource(here);
    const std::string named = RegisteredDatabase(source);
    if (named.empty()) {
        why = "No data source " + source + " is registered for it.";
        return true;
    }
    if (!SameFile(named, dbFile)) {
        why = "Its data source " + source + " names " + named + ".";
        return true;
    }
    // The data source is right, but the file still names the folder it came from.
    if (!SameFile(WithSlash(project.path2root), folder)) {
        why = "Its project file names the folder " + project.path2root + ".";
        return true;
    }
    return false;
}

// Works in a fixed order: check the file, rebase folders in memory, register the data source, move
// the records, and write the project file last. A failure replaces whatever `report` held with its
// reason.
bool RelinkProject(const std::string& projectFile, std::string& report) {
    std::ifstream in(projectFile, std::ios::binary);
    if (!in) {
        report = "no such project: " + projectFile;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The text is read twice on purpose: `asWritten` shows whether the folders were written
    // absolute or relative, while `project` is the copy that is changed and saved.
    ProjectInfo asWritten;
    ReadProjectText(text.str(), asWritten);
    ProjectInfo project;
    if (!ReadProjectFile(projectFile, project) || project.incats < 1 ||
        !IsUsableSourceName(project.sname)) {
        report = "not a usable project file: " + projectFile;
        return false;
    }
    std::error_code ec;
    const std::string newRoot = WithSlash(fs::absolute(projectFile, ec).parent_path().string());
    // The name must match exactly, case included, because the database beside it is also found by
    // sname: project "essays" needs "essays.tvl".
    if (fs::path(projectFile).filename() != project.sname + ".tvl") {
        report = "the project file of " + project.sname + " must be named " + project.sname +
                 ".tvl: " + projectFile;
        return false;
    }
    // A project file written with absolute folders names the old project folder itself;
    // one written relative leaves it to the trained files' paths.
    const std::string oldRoot = !asWritten.path2root.empty() && asWritten.path2root.front() == '/'
                                    ? WithSlash(asWritten.path2root)
                                    : std::string();
    // Only folders below the old root move; a training folder kept elsewhere on the disk keeps its
    // path.
    if (!oldRoot.empty() && oldRoot != newRoot) {
        Rebase(project.path2new, oldRoot, newRoot);
        for (std::string& folder : project.path2train) Rebase(folder, oldRoot, newRoot);
        for (std::string& folder : project.path2trial) Rebase(folder, oldRoot, newRoot);
    }
    // Must come before the calls below that take `project` to work out the database file and the
    // data source name.
    project.path2root = newRoot;

    report.clear();
    if (project.dbprogram == "SQLITE") {
        const std::string dbFile = DatabaseFile(project);
        if (!fs::exists(dbFile, ec)) {
            report = "no database beside the project file: " + dbFile + " does not exist";
            return false;
        }
        // A data source of this name that still names another project's database, or one of
        // another driver, stays as it is; this one is registered under a name of its own.
        const std::string source = FreeSourceName(project);
        // Read before registering, because afterwards the name would already lead to the new file
        // and the report could not tell what it replaced.
        const std::string before = RegisteredDatabase(source);
        if (!RegisterDataSource(source, dbFile)) {
            report = "the data source " + source + " could not be registered";
            return false;
        }
        report += "Data source " + source + " now names " + dbFile +
                  (before.empty() || SameFile(before, dbFile) ? std::string()
                                                              : " (it named " + before + ")") +
                  "\r\n";
    }

    int32_t prompt = 0;
    // Clears earlier errors so that the message below belongs to this attempt to open.
    SQL_ErrorClearAll();
    // Asked for only after the registration above. Projects on other engines skip that block and
    // use the data source they have.
    const std::string source = ProjectSource(project);
    if (!SQL_Okay(SQL_OpenDatabase(kDb, SourceConnection(source), prompt))) {
        report = "the data source " + source + " cannot be opened: " + DatabaseMessage();
        return false;
    }
    std::string why;
    int moved = 0;
    // The records are touched only once the connection is prepared; either step leaves its reason
    // in `why`.
    const bool ok =
        PrepareConnection(why) && MoveTrainedFiles(asWritten, oldRoot, newRoot, moved, why);
    // Closed before the result is looked at, so that database 1 is free again on failure too. The
    // message was already taken into `why`.
    SQL_CloseDatabase(kDb);
    if (!ok) {
        report = "the trained files could not be moved: " + why;
        return false;
    }
    // Written only after the records have moved. Until then the file on disk still names the old
    // folder, so a relink that failed earlier can be run again from the same old root.
    if (!WriteProjectFile(project)) {
        report = "the project file could not be written: " + projectFile;
        return false;
    }
    report += "Project folder " + newRoot + "; " + std::to_string(moved) +
              " trained file records moved\r\n";
    return true;
}

}  // namespace tav

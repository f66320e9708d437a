// SPDX-License-Identifier: Apache-2.0
#include "cli/session.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/exit_codes.h"
#include "commands/open_project.h"
#include "commands/relink_project.h"
#include "odelix.h"
#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/engine.h"
#include "project/own_files.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"

namespace cli {

namespace {

// Ties one command to one project's database, from starting the SQL library in the constructor to
// shutting it down in the destructor. Opening reads the project into the global gProject, refuses
// outputs that are the project's own files, notes which file an SQLite database is, and only then
// connects. Failures are told through Message and come back as kExitUserMustAct. WillWrite has to
// precede Open for its names to be checked, and Finish belongs at the end, where it settles the
// exit status.
bool FileIdentity(const std::string& path, uint64_t& device, uint64_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

}  // namespace

// The window system is set before SQL_Init and unset after SQL_Shutdown, so it is in place for as
// long as the SQL library is in use.
Session::Session(bool yes) : ws_(yes) {
    tav::SetWindowSystem(&ws_);
    SQL_Init();
}

Session::~Session() {
    // open_ is set only by a successful Open and cleared by CloseDatabase, so a database already
    // closed is not closed again here.
    if (open_) SQL_CloseDatabase(tav::kDb);
    SQL_Shutdown();
    tav::SetWindowSystem(nullptr);
}

// Works on the text of the path, so the file need not exist and symbolic links are not followed:
// in /home/a, "../b/p" becomes "/home/b/p". If no absolute path can be formed, the argument comes
// back unchanged.
std::string ProjectPath(const std::string& argument) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(argument, ec);
    return ec ? argument : path.lexically_normal().string();
}

std::string FolderText(const std::string& folder) {
    std::string path = ProjectPath(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

void Session::WillWrite(std::vector<std::string> outputs, std::vector<std::string> essays) {
    outputs_ = std::move(outputs);
    essays_ = std::move(essays);
}

int Session::ReadProject(const std::string& projectFile) {
    const tav::OpenOutcome read = tav::ReadProjectToOpen(projectFile, tav::gProject);
    switch (read.fault) {
        case tav::OpenFault::None:
            // This waits until the project is read, because OwnFileAt judges each output against
            // gProject. An empty answer means the output may be written; the first match ends the
            // command before the database is opened.
            for (const std::string& output : outputs_) {
                if (const std::string own =
                        tav::OwnFileAt(output, tav::gProject, projectFile, essays_);
                    !own.empty()) {
                    Message("refusing to write " + output + ": it is " + own);
                    return kExitUserMustAct;
                }
            }
            return kExitOk;
        case tav::OpenFault::NoFile:
            Message("no such project: " + projectFile);
            break;
        case tav::OpenFault::BadName:
            Message("database unreachable: " + tav::DatabaseAccessRefusal(tav::gProject));
            break;
        case tav::OpenFault::Priors:
            Message("not a usable project file: " + read.detail);
            break;
        default:
            Message("not a usable project file: " + projectFile);
            break;
    }
    return kExitUserMustAct;
}

int Session::Open(const std::string& projectFile) {
    if (int status = ReadProject(projectFile); status != kExitOk) return status;
    const tav::ProjectInfo& project = tav::gProject;
    if (tav::EngineOfDbProgram(project.dbprogram) == tav::Engine::Sqlite) {
        const std::string dbFile = tav::DatabaseFile(project);
        // Noted before connecting, as the reference for Finish. If the file cannot be examined,
        // dbFile_ stays empty and Finish skips its comparison.
        if (FileIdentity(dbFile, dbDevice_, dbInode_)) dbFile_ = dbFile;
    }
    const tav::OpenOutcome opened = tav::OpenProjectDatabase(project);
    const std::string source = "the data source '" + project.sname + "'";
    switch (opened.fault) {
        case tav::OpenFault::None:
            open_ = true;
            return kExitOk;
        case tav::OpenFault::Refused: {
            // A moved or copied SQLite project: relink makes its source name the database
            // beside it.
            std::string why;
            const bool moved = tav::NeedsRelink(projectFile, project, why);
            Message("database unreachable: " + opened.detail +
                    (moved ? " (a moved project: tavolin-cli relink " + projectFile + ")" : ""));
            break;
        }
        case tav::OpenFault::Unreachable:
            Message("database unreachable: " + source + " cannot be opened: " + opened.detail);
            break;
        case tav::OpenFault::Unprepared:
            Message("database unreachable: " + source +
                    " refused the session settings: " + opened.detail);
            break;
        case tav::OpenFault::NoTables:
            Message("database unreachable: " +
                    (opened.detail.empty() ? source + " does not hold a Tavolin token database"
                                           : opened.detail));
            break;
        default:
            Message("database unreachable: " + opened.detail);
            break;
    }
    return kExitUserMustAct;
}

// The absolute path is what gets opened, while the hint repeats the argument as it was typed.
int Session::OpenTrainedWords(const std::string& asGiven) {
    return OpenTrained(ProjectPath(asGiven),
                       "nothing trained yet: run 'tavolin-cli train " + asGiven + " words' first");
}

int Session::OpenTrained(const std::string& projectFile, const std::string& whenUntrained) {
    if (int status = Open(projectFile); status != kExitOk) return status;
    uint32_t trained = 0;
    // A total that cannot be read is treated like a total of zero. The database stays open in both
    // cases, until CloseDatabase or the destructor closes it.
    if (!TrainedEssays(trained) || trained == 0) {
        Message(whenUntrained);
        return kExitUserMustAct;
    }
    return kExitOk;
}

void Session::CloseDatabase() {
    if (open_) SQL_CloseDatabase(tav::kDb);
    open_ = false;
}

// Leaves count at 0 whenever it returns false. The statement must be accepted before a row is
// fetched, and the end of data ruled out before the column is read.
bool Session::TrainedEssays(uint32_t& count) {
    count = 0;
    if (!tav::Accepted(tav::RunStatement(tav::kStmt, tav::EssayTotalSql()))) return false;
    SQL_FetchResult(tav::kDb, tav::kStmt, 0);
    if (SQL_EndOfData(tav::kDb, tav::kStmt)) return false;
    // The total arrives as a floating-point number and the cast truncates, so adding 0.5 rounds
    // it: 41.9999 gives 42, not 41.
    count = static_cast<uint32_t>(SQL_ResultColumnFloat(tav::kDb, tav::kStmt, 1) + 0.5);
    return true;
}

int Session::Finish(int status) const {
    if (!dbFile_.empty()) {
        uint64_t device = 0, inode = 0;
        // Device and inode together tell a new file at the same path from the one noted in Open,
        // which a test for existence would miss. A mismatch outranks whatever status the command
        // had.
        if (!FileIdentity(dbFile_, device, inode) || device != dbDevice_ || inode != dbInode_) {
            Message("the database " + dbFile_ +
                    " was deleted or replaced while this command ran: what it wrote is lost");
            return kExitUserMustAct;
        }
    }
    // The condition covers everything before the question mark: a success turns into
    // kExitUserMustAct if the window system refused or failed something, and a status that is
    // already a failure passes through unchanged.
    return status == kExitOk && (ws_.Refused() || ws_.Failed()) ? kExitUserMustAct : status;
}

}  // namespace cli

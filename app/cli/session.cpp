// SPDX-License-Identifier: Apache-2.0
#include "cli/session.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/exit_codes.h"
#include "commands/relink_project.h"
#include "odelix.h"
#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/engine.h"
#include "project/own_files.h"
#include "project/project_check.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/statement_result.h"
#include "text/store_numbers.h"
#include "training/store_sql.h"
#include "training/store_upgrade.h"

namespace cli {

namespace {

bool FileIdentity(const std::string& path, uint64_t& device, uint64_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

}  // namespace

Session::Session(bool yes) : ws_(yes) {
    tav::SetWindowSystem(&ws_);
    SQL_Init();
}

Session::~Session() {
    if (open_) SQL_CloseDatabase(tav::kDb);
    SQL_Shutdown();
    tav::SetWindowSystem(nullptr);
}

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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(projectFile, ec)) {
        Message("no such project: " + projectFile);
        return kExitUserMustAct;
    }
    if (!tav::ReadProjectFile(projectFile) || tav::gProject.sname.empty() ||
        tav::gProject.incats < 1) {
        Message("not a usable project file: " + projectFile);
        return kExitUserMustAct;
    }
    if (const std::string problem = tav::PriorsProblem(projectFile, tav::gProject);
        !problem.empty()) {
        Message("not a usable project file: " + problem);
        return kExitUserMustAct;
    }
    for (const std::string& output : outputs_) {
        if (const std::string own = tav::OwnFileAt(output, tav::gProject, projectFile, essays_);
            !own.empty()) {
            Message("refusing to write " + output + ": it is " + own);
            return kExitUserMustAct;
        }
    }
    return kExitOk;
}

int Session::Open(const std::string& projectFile) {
    if (int status = ReadProject(projectFile); status != kExitOk) return status;
    const tav::ProjectInfo& project = tav::gProject;
    // The project file is outside input: it may only reach the database beside it, or the
    // server data source it names.
    if (const std::string refusal = tav::DatabaseAccessRefusal(project); !refusal.empty()) {
        // A moved or copied SQLite project: relink makes its source name the database beside it.
        std::string why;
        const bool moved = tav::NeedsRelink(projectFile, project, why);
        Message("database unreachable: " + refusal +
                (moved ? " (a moved project: tavolin-cli relink " + projectFile + ")" : ""));
        return kExitUserMustAct;
    }
    if (tav::EngineOfDbProgram(project.dbprogram) == tav::Engine::Sqlite) {
        const std::string dbFile = tav::DatabaseFile(project);
        if (FileIdentity(dbFile, dbDevice_, dbInode_)) dbFile_ = dbFile;
    }
    int32_t prompt = 0;
    SQL_ErrorClearAll();
    if (!SQL_Okay(SQL_OpenDatabase(tav::kDb, tav::SourceConnection(tav::ProjectSource(project)),
                                   prompt))) {
        // The driver manager's and the driver's own text: a data source not registered, a
        // password refused, a host unknown, no server at a socket.
        Message("database unreachable: the data source '" + project.sname +
                "' cannot be opened: " + tav::DatabaseMessage());
        return kExitUserMustAct;
    }
    open_ = true;
    std::string error;
    if (!tav::PrepareConnection(error)) {
        Message("database unreachable: the data source '" + project.sname +
                "' refused the session settings: " + error);
        return kExitUserMustAct;
    }
    if (const std::string refusal = tav::EngineRefusal(project); !refusal.empty()) {
        Message("database unreachable: " + refusal);
        return kExitUserMustAct;
    }
    // The essay total proves that the data source holds the project's tables.
    if (!tav::Accepted(tav::RunStatement(tav::kStmt, tav::EssayTotalSql()))) {
        // Only a missing table means another database; anything else (a lock wait, a right
        // revoked, a full disk) is told in the database's own words.
        const std::string state = SQL_ErrorCount() > 0 ? SQL_State() : std::string();
        const int32_t native = SQL_ErrorCount() > 0 ? SQL_ErrorNativeCode() : 0;
        const std::string reason = tav::DatabaseMessage();
        const bool noTable = state == "42S02" || state == "42P01" || native == 1146 ||
                             reason.find("no such table") != std::string::npos;
        if (const std::string cause = tav::ReadOnlyFolderCause(project); !cause.empty()) {
            Message("database unreachable: " + cause);
        } else if (noTable) {
            Message("database unreachable: the data source '" + project.sname +
                    "' does not hold a Tavolin token database");
        } else {
            Message("database unreachable: the data source '" + project.sname +
                    "' cannot be read: " + reason);
        }
        return kExitUserMustAct;
    }
    tav::UpgradeStore();
    return kExitOk;
}

int Session::OpenTrained(const std::string& projectFile, const std::string& whenUntrained) {
    if (int status = Open(projectFile); status != kExitOk) return status;
    uint32_t trained = 0;
    if (!TrainedEssays(trained) || trained == 0) {
        Message(whenUntrained);
        return kExitUserMustAct;
    }
    return kExitOk;
}

bool Session::TrainedEssays(uint32_t& count) {
    count = 0;
    if (!tav::Accepted(tav::RunStatement(tav::kStmt, tav::EssayTotalSql()))) return false;
    SQL_FetchResult(tav::kDb, tav::kStmt, 0);
    if (SQL_EndOfData(tav::kDb, tav::kStmt)) return false;
    count = static_cast<uint32_t>(SQL_ResultColumnFloat(tav::kDb, tav::kStmt, 1) + 0.5);
    return true;
}

int Session::Finish(int status) const {
    if (!dbFile_.empty()) {
        uint64_t device = 0, inode = 0;
        if (!FileIdentity(dbFile_, device, inode) || device != dbDevice_ || inode != dbInode_) {
            Message("the database " + dbFile_ +
                    " was deleted or replaced while this command ran: what it wrote is lost");
            return kExitUserMustAct;
        }
    }
    return status == kExitOk && (ws_.Refused() || ws_.Failed()) ? kExitUserMustAct : status;
}

}  // namespace cli

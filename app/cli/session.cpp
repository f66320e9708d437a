#include "cli/session.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/exit_codes.h"
#include "odelix.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "project/provisioning.h"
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
    if (open_) SQL_CloseDatabase(1);
    SQL_Shutdown();
    tav::SetWindowSystem(nullptr);
}

std::string ProjectPath(const std::string& argument) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(argument, ec);
    return ec ? argument : path.lexically_normal().string();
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
    return kExitOk;
}

int Session::Open(const std::string& projectFile) {
    if (int status = ReadProject(projectFile); status != kExitOk) return status;
    std::error_code ec;
    const tav::ProjectInfo& project = tav::gProject;
    if (project.dbprogram == "SQLITE") {
        // The SQLite driver would create an empty file in place of a missing database.
        const std::string dbFile = tav::DatabaseFile(project);
        if (!std::filesystem::exists(dbFile, ec)) {
            Message("database unreachable: " + dbFile + " does not exist");
            return kExitUserMustAct;
        }
        // A data source of the same name may belong to another project of that name.
        const std::string named = tav::RegisteredDatabase(project.sname);
        if (!named.empty() && !tav::SameFile(named, dbFile)) {
            Message("database unreachable: the data source '" + project.sname + "' names " + named +
                    ", not this project's " + dbFile + " (a moved project: tavolin-cli relink " +
                    projectFile + ")");
            return kExitUserMustAct;
        }
        if (FileIdentity(dbFile, dbDevice_, dbInode_)) dbFile_ = dbFile;
    }
    int32_t prompt = 0;
    if (!SQL_Okay(SQL_OpenDatabase(1, "DSN=" + project.sname, prompt))) {
        Message("database unreachable: the data source '" + project.sname +
                "' cannot be opened (is it registered in your ODBC configuration?)");
        return kExitUserMustAct;
    }
    open_ = true;
    std::string error;
    if (!tav::PrepareConnection(error)) {
        Message("database unreachable: the data source '" + project.sname +
                "' refused the session settings: " + error);
        return kExitUserMustAct;
    }
    // The essay total proves that the data source holds the project's tables.
    if (!SQL_Okay(SQL_Statement(1, 1, 3, tav::EssayTotalSql()))) {
        Message("database unreachable: the data source '" + project.sname +
                "' does not hold a Tavolin token database");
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
    if (!SQL_Okay(SQL_Statement(1, 1, 3, tav::EssayTotalSql()))) return false;
    SQL_FetchResult(1, 1, 0);
    if (SQL_EndOfData(1, 1)) return false;
    count = static_cast<uint32_t>(SQL_ResultColumnFloat(1, 1, 1) + 0.5);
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

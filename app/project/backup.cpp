#include "project/backup.h"

#include <odelix.h>

#include <filesystem>

#include "project/write_log.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

std::string NextBackupFile(const ProjectInfo& project) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        const std::string name = project.path2root + project.sname + std::to_string(n) + ".db";
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

std::string BackupSql(const std::string& copy) {
    std::string quoted;
    for (char c : copy) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return "VACUUM INTO '" + quoted + "'";
}

int OfferBackup() {
    const int answer =
        Ws().MessageBox("Do you want to quickly back-up the database before proceeding?",
                        "Checking", Buttons::YesNoCancel, Icon::Question);
    if (answer != kIdYes) return answer;
    // The engine writes the copy through this connection, as one consistent read: copying the
    // file instead would miss what sits in the write-ahead log, and closing the copied file
    // would drop this process's locks on the database while another program writes to it.
    const std::string copy = NextBackupFile(gProject);
    if (SQL_Okay(SQL_Statement(1, 1, 3, BackupSql(copy)))) {
        Ws().MessageBox("Backed up as \r\n" + copy, "", Buttons::Ok, Icon::None);
        WriteLog("Database backed up as " + copy);
        return answer;
    }
    std::error_code ec;
    std::filesystem::remove(copy, ec);  // a partial copy is no back-up
    // The user asked for a back-up before destroying data: without one nothing goes ahead.
    Ws().MessageBox("The database could not be backed up:\r\n" + copy + "\r\nNothing was changed.",
                    kProgramName, Buttons::Ok, Icon::Error);
    return kIdCancel;
}

}  // namespace tav

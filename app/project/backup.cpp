#include "project/backup.h"

#include <odelix.h>

#include <filesystem>

#include "project/provisioning.h"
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

int OfferBackup() {
    const int answer =
        Ws().MessageBox("Do you want to quickly back-up the database before proceeding?",
                        "Checking", Buttons::YesNoCancel, Icon::Question);
    if (answer != kIdYes) return answer;
    // Committed pages may still sit in the write-ahead log; fold them into the file first so
    // that the copy holds everything.
    SQL_Statement(1, 1, 3, "PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string copy = NextBackupFile(gProject);
    std::error_code ec;
    if (std::filesystem::copy_file(DatabaseFile(gProject), copy, ec)) {
        Ws().MessageBox("Backed up as \r\n" + copy, "", Buttons::Ok, Icon::None);
        WriteLog("Database backed up as " + copy);
    } else {
        Ws().MessageBox("The database could not be backed up:\r\n" + ec.message(), kProgramName,
                        Buttons::Ok, Icon::Error);
    }
    return answer;
}

}  // namespace tav

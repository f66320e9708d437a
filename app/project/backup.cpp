// SPDX-License-Identifier: Apache-2.0
#include "project/backup.h"

#include <odelix.h>

#include <filesystem>

#include "project/database_failure.h"
#include "project/engine.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "project/write_log.h"
#include "text/store_numbers.h"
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

namespace {

constexpr const char* kTables[] = {"run1", "stem", "calib", "trainsize"};

bool TableExists(const std::string& table) {
    const bool found = Accepted(RunStatement(kStmt, TableProbeSql(table)));
    SQL_ErrorClearAll();
    return found;
}

// On a server the database is not a file: the engine copies the tables into run1_b<n>, ...
// with the smallest n that no table uses yet. Returns the copies' names, or the database's
// message in `error`.
bool CopyTables(std::string& names, std::string& error) {
    int n = 0;
    for (;; ++n) {
        bool used = false;
        for (const char* t : kTables) used = used || TableExists(t + ("_b" + std::to_string(n)));
        if (!used) break;
    }
    names.clear();
    for (const char* t : kTables) {
        const std::string copy = t + ("_b" + std::to_string(n));
        SQL_ErrorClearAll();
        if (!Accepted(RunStatement(kStmt, CopyTableSql(copy, t)))) {
            error = DatabaseMessage();
            return false;
        }
        names += (names.empty() ? "tables " : ", ") + copy;
    }
    return true;
}

}  // namespace

int OfferBackup() {
    const int answer =
        Ws().MessageBox("Do you want to quickly back-up the database before proceeding?",
                        "Checking", Buttons::YesNoCancel, Icon::Question);
    if (answer != kIdYes) return answer;
    // The engine writes the copy through this connection, as one consistent read: copying the
    // file instead would miss what sits in the write-ahead log, and closing the copied file
    // would drop this process's locks on the database while another program writes to it.
    if (CurrentEngine() != Engine::Sqlite) {
        std::string names, error;
        if (CopyTables(names, error)) {
            Ws().MessageBox("Backed up as \r\n" + names, "", Buttons::Ok, Icon::None);
            WriteLog("Database backed up as " + names);
            return answer;
        }
        Ws().MessageBox("The database could not be backed up:\r\n" + error +
                            "\r\nNothing was changed.",
                        kProgramName, Buttons::Ok, Icon::Error);
        return kIdCancel;
    }
    const std::string copy = NextBackupFile(gProject);
    if (Accepted(RunStatement(kStmt, BackupSql(copy)))) {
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

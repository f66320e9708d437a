// SPDX-License-Identifier: Apache-2.0
#include "training/snapshot_reads.h"

#include <odelix.h>
#include <sqlext.h>

#include "project/database_failure.h"
#include "project/store_dialect.h"
#include "text/store_numbers.h"
#include "training/store_queries.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {


}  // namespace

ConsistentReads::ConsistentReads() {
    // Nothing is written, so nobody waits for this reader: each engine gives the transaction one
    // snapshot of the committed tables (SQLite's from its first read, in WAL mode).
    SQL_SetDatabaseAttribUInt(kDb, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
    SQL_ErrorClearAll();
    const char* isolation = dialect::SnapshotIsolation();
    if (*isolation != '\0' && !RunStoreSql(isolation)) {
        failure_ = TakeLibraryFailure().reason;
        SQL_EndTransaction(kDb, SQL_ROLLBACK);
        SQL_SetDatabaseAttribUInt(kDb, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
        return;
    }
    held_ = true;
}

ConsistentReads::~ConsistentReads() {
    if (!held_) return;
    SQL_EndTransaction(kDb, SQL_ROLLBACK);
    SQL_SetDatabaseAttribUInt(kDb, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
}

void ConsistentReads::TellNotHeld() const {
    Ws().MessageBox(
        "Database error: the tables could not be held for a consistent reading.\r\n" + failure_,
        kProgramName, Buttons::Ok, Icon::Error);
}

}  // namespace tav

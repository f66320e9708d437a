// SPDX-License-Identifier: Apache-2.0
#include "training/write_transaction.h"

#include <odelix.h>
#include <sqlext.h>

#include "project/checked_statement.h"
#include "project/engine.h"
#include "project/statement_result.h"
#include "project/store_dialect.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "training/statement_timing.h"
#include "training/store_upgrade.h"
#include "training/token_store.h"

namespace tav {
namespace {

constexpr char kNoModelRowText[] =
    "the database is damaged: its model table holds no row, so no change can be made";

void SetTempStore(const char* where) {
    if (CurrentEngine() != Engine::Sqlite || SQL_ErrorCount() != 0) return;
    RunStatement(kStmt, dialect::SqliteTempStoreSql(where));
    SQL_ErrorClearAll();
}

void EndTransaction(int32_t how) {
    TimedCall timed(StatementKind::Transaction);
    CountTransactionEnd();
    SQL_EndTransaction(kDb, how);
}

}  // namespace

WriteSession::WriteSession() {
    // While SQLite writes, the journal each statement keeps inside the transaction (so that a
    // failing multi-row insert takes back only itself) stays in memory instead of a scratch
    // file written page by page. A batch bounds it; the sorts of readers, which nothing
    // bounds, keep their scratch files. (It can only change outside a transaction.) Only
    // speed depends on it, so a refusal is let pass; records the caller has are left alone.
    SetTempStore("MEMORY");
    SQL_SetDatabaseAttribUInt(kDb, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
}

WriteSession::~WriteSession() {
    // Also resets the driver's idea of an open transaction after a failed commit, so that no
    // later statement can run in a transaction the database has already ended.
    SQL_SetDatabaseAttribUInt(kDb, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    SetTempStore("DEFAULT");
}

WriteTransaction::WriteTransaction(DatabaseFailure& failure, bool certify) : failure_(failure) {
    SQL_ErrorClearAll();
    open_ = true;
    // Raising the model's write counter takes the write lock on SQLite at the start of the
    // transaction (as BEGIN IMMEDIATE would) and a row lock on a server, so a second writer
    // waits here before it has read anything; on a cluster, where each node locks only its own
    // copy, the changed row makes two such transactions conflict when they commit.
    const bool cluster = OnClusterNode();
    const StatementResult lock =
        !certify && cluster
            ? StatementResult::Done
            : StoreStatement(cluster ? ClusterWriterLockSql() : WriterLockSql(StoreHasWriteStamp()),
                             true);
    if (lock != StatementResult::Done) {
        failure_ = lock == StatementResult::NoRows ? DatabaseFailure::Found(kNoModelRowText)
                                                   : TakeStatementFailure();
        Rollback();
        return;
    }
    // On a cluster node the counter as raised here is checked again before the commit.
    if (certify && OnClusterNode() && QueryRow(WritesSql(), 1, &heldWrites_) != 1) {
        heldWrites_ = -1;
        Fail();
        return;
    }
    // The lock and the essay counts are the one trainsize row. Without it (or with more than
    // one) nothing can be counted right: the database is damaged, and the run says so.
    double rows = 0;
    if (QueryRow(TrainsizeRowCountSql(), 1, &rows) < 0) {
        Fail();
        return;
    }
    if (rows != 1) {
        failure_ = DatabaseFailure::Found(DamagedTrainsizeText(rows));
        Rollback();
    }
}

WriteTransaction::~WriteTransaction() {
    if (open_) Rollback();
}

bool WriteTransaction::Commit() {
    if (!open_) return false;
    if (heldWrites_ >= 0) {
        // Inside its own transaction a writer sees its own raised counter, whatever others
        // committed; any other value means the transaction it raised it in is gone, and what
        // ran since is a transaction of its own.
        double writes = -1;
        const int found = QueryRow(WritesSql(), 1, &writes);
        if (found < 0) return Fail();
        if (found != 1 || writes != heldWrites_) {
            failure_ = DatabaseFailure::Found(
                "the cluster aborted the transaction for another writer's commit");
            failure_.state = "40001";
            failure_.native = 1213;
            Rollback();
            return false;
        }
    }
    TimedCall timed(StatementKind::Transaction);
    CountTransactionEnd();
    if (SQL_Okay(SQL_EndTransaction(kDb, SQL_COMMIT))) {
        open_ = false;
        return true;
    }
    return Fail();
}

bool WriteTransaction::Fail() {
    failure_ = TakeStatementFailure();
    Rollback();
    return false;
}

void WriteTransaction::Rollback() {
    open_ = false;
    EndTransaction(SQL_ROLLBACK);
}

bool MarkCountsChanged(int32_t kind) {
    return RunStoreSql(CountsChangedSql(kind));
}

std::string DamagedTrainsizeText(double rows) {
    return "the database is damaged: its trainsize table holds " +
           std::to_string(static_cast<int64_t>(rows)) +
           " rows instead of one, so no essay can be counted";
}

}  // namespace tav

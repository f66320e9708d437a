// SPDX-License-Identifier: Apache-2.0
#include "training/store_upgrade.h"

#include <odelix.h>

#include "project/engine.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "training/schema.h"

namespace tav {
namespace {

bool HasDigestColumn() {
    if (Accepted(RunStatement(kStmt, CalibDigestProbeSql()))) return true;
    return Accepted(RunStatement(kStmt, CalibDigestColumnSql()));
}

// The model version (with its one row) and the probability stamps, made together when missing.
bool HasVersionTables() {
    if (Accepted(RunStatement(kStmt, ModelProbeSql()))) return true;
    bool ok = true;
    for (const std::string& sql : VersionTableStatements(CurrentEngine())) {
        ok = Accepted(RunStatement(kStmt, sql)) && ok;
    }
    return ok;
}

// SQLite's token tables get their index on the token and its kinds; only speed depends on it,
// so a database that cannot be changed keeps the one it has. (A server's key on the same
// columns was there from the start.)
void HasTokenIndexes() {
    if (CurrentEngine() != Engine::Sqlite) return;
    for (const char* table : {"run1", "stem"}) {
        if (Accepted(RunStatement(kStmt, TokenIndexSql(table))))
            RunStatement(kStmt, OldTokenIndexDropSql(table));
    }
}

}  // namespace

bool UpgradeStore() {
    const bool digest = HasDigestColumn();
    const bool version = HasVersionTables();
    HasTokenIndexes();
    SQL_ErrorClearAll();
    return digest && version;
}

}  // namespace tav

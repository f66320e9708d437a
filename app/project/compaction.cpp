// SPDX-License-Identifier: Apache-2.0
#include "project/compaction.h"

#include <odelix.h>

#include "project/engine.h"
#include "project/statement_result.h"
#include "project/store_dialect.h"
#include "text/store_numbers.h"

namespace tav {
namespace {

// MariaDB's OPTIMIZE TABLE result: Table, Op, Msg_type, Msg_text; an "error" row names a table
// that was not optimized (the note that InnoDB recreates the table instead is no error).
std::string OptimizeErrors() {
    std::string errors;
    while (SQL_Okay(SQL_FetchResult(kDb, kStmt, 0)) && !SQL_EndOfData(kDb, kStmt)) {
        std::string type = SQL_ResultColumnStr(kDb, kStmt, 3);
        for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (type != "error") continue;
        errors += (errors.empty() ? "" : "; ") + SQL_ResultColumnStr(kDb, kStmt, 1) + ": " +
                  SQL_ResultColumnStr(kDb, kStmt, 4);
    }
    return errors;
}

// PostgreSQL vacuums only the tables the user owns (or all of them for the database's owner
// and superusers) and skips the others with a warning the driver does not pass on; the
// catalog tells which of the project's tables that were.
std::string TablesNotVacuumed() {
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, dialect::NotVacuumedTablesSql()))) return {};
    std::string tables;
    while (SQL_Okay(SQL_FetchResult(kDb, kStmt, 0)) && !SQL_EndOfData(kDb, kStmt)) {
        tables += (tables.empty() ? "" : ", ") + SQL_ResultColumnStr(kDb, kStmt, 1);
    }
    if (tables.empty()) return {};
    return "PostgreSQL skipped the tables " + tables +
           ": only their owner or the database's owner may vacuum them";
}

}  // namespace

void ReleaseWriteAheadLog() {
    if (CurrentEngine() != Engine::Sqlite || SQL_DatabaseIsOpen(1) == 0) return;
    // The statement answers one row (busy, pages logged, pages moved); only the side effect
    // counts, and the row is read to its end so that the next statement finds the handle free.
    if (Accepted(RunStatement(1, "PRAGMA wal_checkpoint(TRUNCATE)"))) {
        while (SQL_Okay(SQL_FetchResult(1, 1, 0)) && !SQL_EndOfData(1, 1)) {
        }
    }
    SQL_ErrorClearAll();
}

bool CompactDatabase(std::string* skipped) {
    const Engine engine = CurrentEngine();
    SQL_ErrorClearAll();
    const int32_t rc =
        SQL_Statement(kDb, kStmt, ODX_EXECUTE_DIRECT, dialect::CompactionSql(engine));
    if (ResultOf(rc) != StatementResult::Done) return false;
    // In WAL mode VACUUM writes the rebuilt database into the write-ahead file: the file
    // shrinks only once the checkpoint has moved it back.
    ReleaseWriteAheadLog();
    std::string why;
    if (engine == Engine::Mariadb) {
        why = OptimizeErrors();
    } else if (engine == Engine::Postgres) {
        why = TablesNotVacuumed();
    }
    SQL_ErrorClearAll();
    if (skipped) *skipped = why;
    return why.empty();
}

}  // namespace tav

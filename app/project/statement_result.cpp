// SPDX-License-Identifier: Apache-2.0
#include "project/statement_result.h"

#include <odelix.h>

#include "text/store_numbers.h"
#include "ui/progress.h"

namespace tav {

StatementResult ResultOf(int32_t rc) {
    // 1 is ODBC's success with information: a warning does not make the statement a failure.
    if (rc == 0 || rc == 1) return StatementResult::Done;
    if (rc == 100) return StatementResult::NoRows;
    return StatementResult::Failed;
}

StatementResult RunStatement(int32_t statement, const std::string& sql) {
    // Once Ctrl-C or SIGTERM asked the program to end, no statement starts: the one running
    // was cancelled, and the work of many statements (a batch's store, a recomputation)
    // stops with it, to be rolled back.
    if (InterruptSignal() != 0) return StatementResult::Failed;
    return ResultOf(SQL_Statement(kDb, statement, ODX_EXECUTE_DIRECT, sql));
}

StatementResult RunChange(int32_t statement, const std::string& sql) {
    const StatementResult result = RunStatement(statement, sql);
    if (result == StatementResult::Done && SQL_ResultRowCount(kDb, statement) == 0)
        return StatementResult::NoRows;
    return result;
}

}  // namespace tav

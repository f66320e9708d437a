// SPDX-License-Identifier: Apache-2.0
// SQL_CancelStatement: asks the driver to stop a statement that another thread is executing
// (SQLCancel), as a signal's watcher does for Ctrl-C. It touches neither the error stack nor
// the trace, which belong to the thread whose call it ends: that call fails and records why.
#include <sql.h>
#include <sqlext.h>

#include <mutex>

#include "core/state.h"
#include "odelix.h"

using namespace odx;

ODELIX_API int32_t SQL_CancelStatement(int32_t database, int32_t statement) try {
    const std::lock_guard<std::mutex> guard(HandleMutex());
    const int32_t databases = static_cast<int32_t>(S().databases.size()) - 1;
    if (database != -1 && (database < 1 || database > databases)) return ODX_BAD_PARAMETER;
    int32_t result = 0;
    for (int32_t d = database == -1 ? 1 : database; d <= (database == -1 ? databases : database);
         ++d) {
        const Database& db = *Db(d);
        const int32_t statements = static_cast<int32_t>(db.statements.size()) - 1;
        if (statement != -1 && (statement < 0 || statement > statements)) return ODX_BAD_PARAMETER;
        for (int32_t n = statement == -1 ? 0 : statement;
             n <= (statement == -1 ? statements : statement); ++n) {
            const SQLHSTMT handle = db.statements[n].handle;
            // Only a statement inside its execution: one whose rows are being fetched is left.
            if (handle == SQL_NULL_HSTMT || !db.statements[n].executing) continue;
            if (SQLCancel(handle) == SQL_ERROR) result = -1;
        }
    }
    return result;
} catch (...) {
    return -1;
}

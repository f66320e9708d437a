// SPDX-License-Identifier: Apache-2.0
#include "training/store_queries.h"

#include <odelix.h>

#include <algorithm>

#include "text/store_numbers.h"
#include "text/wide_text_columns.h"
#include "training/statement_timing.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {
namespace {


}  // namespace

StatementResult StoreStatement(const std::string& sql, bool change) {
    Ws().KeepResponsive();  // before the statement, whose result the caller may then fetch
    const StatementKind kind = KindOfStatement(sql);
    TimedCall timed(kind);
    CountStatement(kind);
    return change ? RunChange(kStmt, sql) : RunStatement(kStmt, sql);
}

bool RunStoreSql(const std::string& sql) {
    // An UPDATE that touches no row answers SQL_NO_DATA; that is not a failure.
    return Accepted(StoreStatement(sql));
}

bool QueryTexts(const std::string& sql, size_t longest, std::vector<std::string>& texts) {
    texts.clear();
    return QueryEachText(sql, longest, [&](const std::string& text) { texts.push_back(text); });
}

bool QueryEachText(const std::string& sql, size_t longest,
                   const std::function<void(const std::string&)>& each) {
    WideTextColumns buffers(longest);
    if (!RunStoreSql(sql)) return false;
    TimedCall timed(StatementKind::Query);
    for (;;) {
        const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
        if (rc == 100 || SQL_EndOfData(kDb, kStmt)) return true;
        // A signal ends the reading: the program is ending, and the rows can be many.
        if (!SQL_Okay(rc) || InterruptSignal() != 0) return false;
        each(SQL_ResultColumnStr(kDb, kStmt, 1));
        Ws().KeepResponsive();
    }
}

int QueryRow(const std::string& sql, int count, double* values) {
    std::fill(values, values + count, 0.0);
    if (!RunStoreSql(sql)) return -1;
    TimedCall timed(StatementKind::Query);
    const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
    if (rc == 100 || (SQL_Okay(rc) && SQL_EndOfData(kDb, kStmt))) return 0;
    if (!SQL_Okay(rc)) return -1;
    for (int i = 0; i < count; ++i) values[i] = SQL_ResultColumnFloat(kDb, kStmt, i + 1);
    return 1;
}

}  // namespace tav

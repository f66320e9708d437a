/*
 * Sends the token store's SQL through one fixed statement of database 1 and records how many calls
 * were made and how long they took, by kind. RunStoreSql executes; QueryTexts and QueryRow call it
 * and then fetch from that same statement, so no other SQL may run on it between the two steps.
 * Transactions are bracketed by switching autocommit off and on again, with a commit or rollback
 * in between.
 */
#include "training/store_calls.h"

#include <odelix.h>

#include <algorithm>
#include <chrono>

#include "text/wide_text_columns.h"

namespace tav {
namespace {

constexpr int32_t kDb = 1;
constexpr int32_t kStmt = 1;
constexpr int32_t kExecDirect = 3;
constexpr int32_t kAttrAutocommit = 102;
constexpr int32_t kCommit = 0;
constexpr int32_t kRollback = 1;
// Automatic buffer sizes for SQL_CHAR, SQL_VARCHAR and SQL_LONGVARCHAR columns.

enum Kind { kQuery, kUpdate, kInsert, kTransaction };

Kind KindOf(const std::string& sql) {
    switch (sql.empty() ? 'S' : sql[0]) {
        case 'U':
        case 'u':
            return kUpdate;
        case 'I':
        case 'i':
            return kInsert;
        default:
            return kQuery;
    }
}

// Measures the time spent in the library for the store's profile.
class Timed {
  public:
    explicit Timed(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}
    // Adding the time in the destructor covers every return path, failures included.
    ~Timed() {
        const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - start_)
                                  .count();
        StoreStats().libraryNanos += nanos;
        StoreStats().nanos[kind_] += nanos;
    }

  private:
    Kind kind_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

StoreCallStats& StoreStats() {
    static StoreCallStats stats;
    return stats;
}

bool RunStoreSql(const std::string& sql) {
    const Kind kind = KindOf(sql);
    Timed timed(kind);
    ++StoreStats().statements;
    ++StoreStats().count[kind];
    // An UPDATE that touches no row answers SQL_NO_DATA; that is not a failure.
    const int32_t rc = SQL_Statement(kDb, kStmt, kExecDirect, sql);
    return SQL_Okay(rc) || rc == 100;
}

// True with no texts means an empty result. If a fetch fails midway, the rows read so far stay in
// texts, so the return value must be checked.
bool QueryTexts(const std::string& sql, size_t longest, std::vector<std::string>& texts) {
    texts.clear();
    WideTextColumns buffers(longest);
    if (!RunStoreSql(sql)) return false;
    // The timer inside RunStoreSql ended when it returned, so the fetches are added without being
    // counted twice.
    Timed timed(kQuery);
    for (;;) {
        const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
        if (rc == 100 || SQL_EndOfData(kDb, kStmt)) return true;
        if (!SQL_Okay(rc)) return false;
        texts.push_back(SQL_ResultColumnStr(kDb, kStmt, 1));
    }
}

// Returns 1 for a row, 0 for none and -1 for a failure. Values are zeroed first and hold zeros in
// the last two cases; rows after the first are not read.
int QueryRow(const std::string& sql, int count, double* values) {
    std::fill(values, values + count, 0.0);
    if (!RunStoreSql(sql)) return -1;
    Timed timed(kQuery);
    const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
    if (rc == 100 || (SQL_Okay(rc) && SQL_EndOfData(kDb, kStmt))) return 0;
    if (!SQL_Okay(rc)) return -1;
    for (int i = 0; i < count; ++i) values[i] = SQL_ResultColumnFloat(kDb, kStmt, i + 1);
    return 1;
}

void BeginFileTransactions() {
    SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 0);
}

bool CommitFile() {
    Timed timed(kTransaction);
    ++StoreStats().count[kTransaction];
    return SQL_Okay(SQL_EndTransaction(kDb, kCommit));
}

void RollbackFile() {
    Timed timed(kTransaction);
    ++StoreStats().count[kTransaction];
    SQL_EndTransaction(kDb, kRollback);
}

// End the open transaction with CommitFile or RollbackFile before this, so that its outcome is
// chosen and not left to the mode change.
void EndFileTransactions() {
    SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 1);
}

}  // namespace tav

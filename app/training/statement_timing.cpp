// SPDX-License-Identifier: Apache-2.0
#include "training/statement_timing.h"

namespace tav {

// Keeps one process-wide tally of store calls: statements are counted by explicit calls, while
// time is added whenever a TimedCall leaves its scope, so a query can add time twice, for running
// and for fetching, yet count once.
StoreCallStats& StoreStats() {
    static StoreCallStats stats;
    return stats;
}

StatementKind KindOfStatement(const std::string& sql) {
    // Only the first character decides, so a DELETE or a text with leading blanks falls under
    // Query, as does an empty text.
    switch (sql.empty() ? 'S' : sql[0]) {
        case 'U':
        case 'u':
            return StatementKind::Update;
        case 'I':
        case 'i':
            return StatementKind::Insert;
        default:
            return StatementKind::Query;
    }
}

TimedCall::~TimedCall() {
    const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - start_)
                              .count();
    StoreStats().libraryNanos += nanos;
    StoreStats().nanos[static_cast<int>(kind_)] += nanos;
}

void CountStatement(StatementKind kind) {
    ++StoreStats().statements;
    ++StoreStats().count[static_cast<int>(kind)];
}

void CountTransactionEnd() {
    ++StoreStats().count[static_cast<int>(StatementKind::Transaction)];
}

}  // namespace tav

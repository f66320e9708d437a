// SPDX-License-Identifier: Apache-2.0
#include "project/checked_statement.h"

#include <odelix.h>

#include "project/database_failure.h"
#include "project/engine.h"
#include "project/statement_result.h"
#include "text/store_numbers.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// The first failure of the run that sends checked statements, until it takes it.
struct Recorded {
    bool failed = false;
    DatabaseFailure failure;
};

// One record serves the whole program, whichever statement number failed, so a run has to take it
// before the next run starts, or that run finds it set.
Recorded& TheRecord() {
    static Recorded record;
    return record;
}

void Record() {
    Recorded& r = TheRecord();
    // The first failure stays. The library's records of a later one are dropped, so they cannot
    // enter another message.
    if (r.failed) {
        SQL_ErrorClearAll();
        return;
    }
    r.failed = true;
    r.failure = TakeLibraryFailure();
}

}  // namespace

void RecordDatabaseFailure() {
    Record();
}

bool RunChecked(int32_t statement, const std::string& sql) {
    Ws().KeepResponsive();
    // Only this statement's records make up the message.
    SQL_ErrorClearAll();
    if (Accepted(RunStatement(statement, sql))) return true;
    Record();
    return false;
}

bool FetchChecked(int32_t statement) {
    Ws().KeepResponsive();
    SQL_ErrorClearAll();
    const int32_t rc = SQL_FetchResult(kDb, statement, 0);
    // Code 100 leaves without a record, so after a false the caller asks DatabaseFailed whether
    // the rows ended or the fetch failed.
    if (rc == 100) return false;
    if (!SQL_Okay(rc)) {
        Record();
        return false;
    }
    return !SQL_EndOfData(kDb, statement);
}

bool DatabaseFailed() {
    return TheRecord().failed;
}

std::string TakeDatabaseFailure() {
    // Moving leaves `failed` as it was, since a bool is only copied. Without the fresh record
    // below, DatabaseFailed would stay true.
    Recorded taken = std::move(TheRecord());
    TheRecord() = Recorded{};
    return taken.failed ? taken.failure.message : std::string();
}

DatabaseFailure TakeStatementFailure() {
    if (!TheRecord().failed) return TakeLibraryFailure();
    DatabaseFailure failure = std::move(TheRecord().failure);
    TheRecord() = Recorded{};
    return failure;
}

}  // namespace tav

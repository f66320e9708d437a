// SPDX-License-Identifier: Apache-2.0
#include "project/checked_statement.h"

#include <odelix.h>

#include "project/engine.h"
#include "project/statement_result.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// True from the first failure until TakeDatabaseFailure; the message, state and native code below
// describe that one failure and are set and cleared together with it.
bool gFailed = false;
std::string gMessage;
// The first record's SQLSTATE and native code, read before the message takes the records.
std::string gState;
int32_t gNative = 0;

void Record() {
    // A later failure is often only a consequence of the first, so it leaves the stored one
    // untouched; its library records are still dropped.
    if (gFailed) {
        SQL_ErrorClearAll();
        return;
    }
    gFailed = true;
    gState = SQL_ErrorCount() > 0 ? SQL_State() : std::string();
    gNative = SQL_ErrorCount() > 0 ? SQL_ErrorNativeCode() : 0;
    gMessage = DatabaseMessage();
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
    const int32_t rc = SQL_FetchResult(1, statement, 0);
    // 100 is ODBC's "no data" code, the normal end of a result. It is tested before SQL_Okay so
    // that running out of rows is not recorded as a failure.
    if (rc == 100) return false;
    if (!SQL_Okay(rc)) {
        Record();
        return false;
    }
    return !SQL_EndOfData(1, statement);
}

bool DatabaseFailed() {
    return gFailed;
}

std::string TakeDatabaseFailure() {
    std::string message = gFailed ? gMessage : std::string();
    gFailed = false;
    gMessage.clear();
    gState.clear();
    gNative = 0;
    return message;
}

bool RecordedFailureCode(std::string& state, int32_t& native) {
    // Both outputs are overwritten even when nothing failed, with "" and 0.
    state = gState;
    native = gNative;
    return gFailed;
}

}  // namespace tav

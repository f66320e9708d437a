// SPDX-License-Identifier: Apache-2.0
// Recording errors: the argument-check ladder, library error records, the collection of ODBC
// diagnostic records and SQL_ErrorSimulate, through which every record reaches the stack.
#include "diagnostics/errors.h"

#include <sql.h>
#include <sqlext.h>

#include "core/state.h"
#include "diagnostics/clock.h"
#include "diagnostics/trace.h"
#include "odelix.h"

namespace odx {

namespace {

// Turns failed argument checks, library codes and ODBC diagnostics into nine-field records on a
// bounded stack. RecordError either climbs the check ladder or records a code directly, and
// CollectDiag drains the driver's records for a handle; both end in SQL_ErrorSimulate. That
// function applies the ignore lists, pushes the record, trims the oldest ones and may show a
// message box. Stack, count, options and ignore lists live in the shared state S(), and the
// recorders hand back a code that callers can return as their own result.
constexpr char kPrefix[] = "[Corvanta][Odelix] ";

int32_t RecordLibraryError(int32_t database, int32_t statement, int32_t column, int32_t code,
                           const char* function) {
    std::string text;
    int32_t native = 0;
    // Codes in this band take their message from the text option with the same last digits:
    // 999000035 reads option 35.
    if (code >= 999000030 && code <= 999000049) {
        text = TextOption(code - 999000000);
    } else if (code >= 999001000 && code <= 999001999) {
        // The offset within this band becomes the native code: 999001123 gives native 123 and the
        // text "ERR 123".
        native = code - 999001000;
        text = "ERR " + std::to_string(native);
    } else {
        text = "?";
    }
    std::string digits = std::to_string(code);
    if (digits[0] == '-') digits.erase(0, 1);
    // The state is one character from option 30 and the last four digits of the code. 999000035
    // contributes "0035"; a short code such as -12 loses its sign and is padded to "0012".
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    std::string state(1, static_cast<char>(IntOption(30)));
    state += digits.substr(digits.size() - 4);
    SQL_ErrorSimulate(database, statement, column, function, code, state, native, kPrefix + text);
    // Returns the code and not the stack count, so that a caller can write "return fail(...)".
    return code;
}

bool Ignored(int32_t database, int32_t statement, const std::string& state) {
    const auto& lists = S().ignoreLists;
    auto listHolds = [&](int32_t st) {
        // Numbers outside the lists count as not ignored, so errors recorded with database -1
        // always reach the stack.
        if (database < 0 || database >= static_cast<int32_t>(lists.size())) return false;
        const auto& row = lists[database];
        int32_t i = st + 1;
        if (i < 0 || i >= static_cast<int32_t>(row.size())) return false;
        // A plain substring search: the list may separate its states in any way, as in
        // "01000,S1000".
        return row[i].find(state) != std::string::npos;
    };
    // A state is dropped if either the statement's own list or the database-wide one holds it.
    return listHolds(statement) || listHolds(-1);
}

}  // namespace

int32_t OdbcResult(int32_t rc) {
    return (rc == SQL_SUCCESS_WITH_INFO && IntOption(5)) ? 0 : rc;
}

int32_t RecordError(int32_t database, int32_t statement, int32_t column, int32_t code,
                    const char* function) {
    if (code < kCheckDb || code > kCheckColBound)
        return RecordLibraryError(database, statement, column, code, function);
    const State& s = S();
    // kCheckStmt, for example, gives 3 rungs: database number, database open, statement number.
    const int32_t rungs = code - kCheckDb + 1;
    auto fail = [&](int32_t error) {
        return RecordLibraryError(database, statement, column, error, function);
    };
    // The order of the rungs matters: each later one dereferences what an earlier one has shown to
    // exist. The first failure is recorded and ends the climb.
    if (database < 1 || database > s.maxDatabase || !Db(database)) return fail(ODX_BAD_PARAMETER);
    if (rungs >= 2 && Db(database)->handle == SQL_NULL_HDBC) return fail(ODX_DB_NOT_OPEN);
    // Statement 0 and column 0 are valid numbers, while databases start at 1.
    if (rungs >= 3 && (statement < 0 || statement > s.maxStatement || !Stmt(database, statement)))
        return fail(ODX_BAD_PARAMETER);
    if (rungs >= 4 && Stmt(database, statement)->handle == SQL_NULL_HSTMT)
        return fail(ODX_STMT_NOT_OPEN);
    if (rungs >= 5 && (column < 0 || column > s.maxColumn || !Col(database, statement, column)))
        return fail(ODX_BAD_PARAMETER);
    if (rungs >= 6 && Col(database, statement, column)->boundType == 0)
        return fail(ODX_COL_NOT_BOUND);
    return 0;
}

int32_t CollectDiag(int32_t database, int32_t statement, int32_t column, int32_t rc) {
    if (rc == SQL_SUCCESS) return 0;
    // The state must be set up before its environment handle is read below.
    EnsureInit();
    SQLSMALLINT type = SQL_HANDLE_STMT;
    SQLHANDLE handle = SQL_NULL_HANDLE;
    if (database == -1) {
        type = SQL_HANDLE_ENV;
        handle = S().env;
    } else if (statement == -1) {
        type = SQL_HANDLE_DBC;
        if (Database* db = Db(database)) handle = db->handle;
    } else if (Statement* st = Stmt(database, statement)) {
        handle = st->handle;
    }
    // Without a handle there is nothing to ask the driver, so the code goes back with no record
    // made.
    if (handle == SQL_NULL_HANDLE) return OdbcResult(rc);

    // ODBC numbers diagnostic records from 1. The bound ends the loop even if a driver never
    // reports the end of its records.
    for (SQLSMALLINT record = 1; record <= 1024; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024];
        SQLSMALLINT length = 0;
        SQLRETURN got =
            SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length);
        if (got == SQL_SUCCESS || got == SQL_SUCCESS_WITH_INFO) {
            // length is the driver's full message length, which can exceed the buffer; a negative
            // one is taken as 0 before the unsigned cast.
            size_t n = length < 0 ? 0 : static_cast<size_t>(length);
            if (n > sizeof message - 1) n = sizeof message - 1;  // message was cut to the buffer
            SQL_ErrorSimulate(database, statement, column, "ODBC", rc,
                              reinterpret_cast<const char*>(state), native,
                              std::string(reinterpret_cast<const char*>(message), n));
            continue;
        }
        if (record == 1 && rc != SQL_NO_DATA && rc != SQL_NEED_DATA) {
            std::string why;
            switch (rc) {
                case SQL_SUCCESS_WITH_INFO:
                    why = "No Info";
                    break;
                case SQL_ERROR:
                    why = "No Diagnostic Record";
                    break;
                case SQL_INVALID_HANDLE:
                    why = "Invalid Handle";
                    break;
                case SQL_STILL_EXECUTING:
                    why = "Still Executing";
                    break;
                default:
                    why = "Unknown Return Code " + std::to_string(rc);
            }
            SQL_ErrorSimulate(database, statement, column, "ODBC", rc, "?????", 0,
                              "[ODBC][ODBC]" + why);
        }
        // Any result other than a fetched record ends the collection.
        break;
    }
    return OdbcResult(rc);
}

int32_t RecordException(const char* function) noexcept {
    try {
        // Recording allocates memory and so may throw again; the inner handler keeps that from
        // leaving a noexcept function, which would terminate the program.
        return RecordError(-1, -1, -1, ODX_CANT_BE_DONE, function);
    } catch (...) {
        // Not even the record could be made; the code still tells the caller.
        return ODX_CANT_BE_DONE;
    }
}

}  // namespace odx

using namespace odx;

int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                          std::string functionName, int32_t errorNumber, std::string sqlState,
                          int32_t nativeCode, std::string text) try {
    State& s = S();
    // Every state is brought to exactly five characters, "HY" becoming "HY___". This must precede
    // the ignore check, which searches for the padded form.
    sqlState = (sqlState + "_____").substr(0, 5);
    const std::string db = std::to_string(database);
    const std::string st = std::to_string(statement);
    if (Ignored(database, statement, sqlState)) {
        TraceLine("ERROR WITH SQLState " + sqlState + " IGNORED, " + LabelDb(database) + "," +
                  LabelStmt(statement));
        // An ignored error leaves just a trace line: no record, no count and no message box.
        return 0;
    }
    // This order is the field numbering that OldestField and SQL_ErrorQuickOne rely on; changing
    // it shifts every reader.
    s.errorStack.push_back({db, st, std::to_string(column), functionName,
                            std::to_string(errorNumber), sqlState, std::to_string(nativeCode), text,
                            ClockStamp()});
    const std::string thread = "0";
    TraceEnter("ERROR " + std::to_string(errorNumber) + ", " + text + "," + LabelDb(database) +
               "," + LabelStmt(statement) + "," + LabelCol(column) + ", State: " + sqlState +
               ", Thread " + thread);
    s.errorCount++;
    // Before initialisation the option table is still all zeros: the stack is held to the
    // default limit then, so that calls made before SQL_Init cannot pile up records without end.
    // A loop rather than one removal, so that a limit lowered below the count holds at once.
    const int32_t most = s.initialised ? IntOption(48) : kDefaultMostErrors;
    // With a limit of 64, the 65th record pushes out the oldest one. SQL_ErrorClearOne lowers
    // count and stack together, so the loop ends.
    while (s.errorCount > most && !s.errorStack.empty()) {
        TraceLine("Max Errors Reached.  Auto-clearing one error...");
        SQL_ErrorClearOne();
    }
    // Option 63 (beep) has no sound device to reach here; it is accepted and otherwise idle.
    if (s.initialised && IntOption(64) != -1) {
        const std::string cr2 = "\r\r";
        std::string box = TextOption(28) + TextOption(2) + " / " + TextOption(3) + " / " +
                          functionName + cr2 + "ERR # " + std::to_string(errorNumber) + cr2 +
                          "MSG: " + text + cr2 + "DB " + db + ", Stmt " + st + ", State " +
                          sqlState + ", Thread " + thread + " " + TextOption(29);
        // The box goes through SQL_MsgBox, so escape sequences in the text are expanded and
        // S().lastButton is overwritten.
        int32_t button = SQL_MsgBox(box, IntOption(64));
        TraceLine("MSGBOX BUTTON " + std::to_string(button) + " SELECTED BY USER");
    }
    return TraceLeave(s.errorCount);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorSimulate");
}

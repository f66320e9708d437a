// SPDX-License-Identifier: Apache-2.0
// Fetching rows into the bound buffers and the end-of-data test.
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

// Moves a statement's cursor and remembers the driver's return code in lastFetch, which the
// end-of-data test later reads without calling the driver. A row above 0 asks for that absolute
// row, while 0 and the small negative numbers select next, first, prior, last or a plain forward
// fetch. The short forms at the end forward to the same functions with the current database and
// statement.
ODELIX_API int32_t SQL_FetchResult(int32_t database, int32_t statement, int32_t row) try {
    if (Tracing())
        TraceEnter("SQL_FetchResult" + LabelDb(database) + "," + LabelStmt(statement) + ", Row " +
                   std::to_string(row));
    Statement* st = Stmt(database, statement);
    if (!st || st->handle == SQL_NULL_HSTMT)
        return TraceLeave(RecordError(database, statement, -1, kCheckStmtOpen, "SQL_FetchResult"));
    SQLSMALLINT orientation;
    const char* label;
    switch (row) {
        case 0:
            orientation = SQL_FETCH_NEXT;
            label = "Fetch NEXT Row";
            break;
        case -1:
            orientation = SQL_FETCH_FIRST;
            label = "Fetch FIRST Row";
            break;
        case -2:
            orientation = SQL_FETCH_PRIOR;
            label = "Fetch PREVIOUS Row";
            break;
        case -3:
            orientation = SQL_FETCH_LAST;
            label = "Fetch LAST Row";
            break;
        case -4:
            // Same direction as row 0, but -4 also forces the plain SQLFetch path below, even when
            // option 7 is on.
            orientation = SQL_FETCH_NEXT;
            label = nullptr;
            break;
        default:
            if (row < 0)
                return TraceLeave(
                    RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_FetchResult"));
            orientation = SQL_FETCH_ABSOLUTE;
            label = nullptr;
            break;
    }
    SQLRETURN rc;
    bool tracing = Tracing();
    if (tracing) TraceLine("Fetch Type " + std::to_string(orientation));
    // With option 7 off, each accepted row value fetches the next row, so asking for row 5 simply
    // steps forward once.
    if (IntOption(7) && row != -4) {
        if (tracing) TraceLine(label ? std::string(label) : "Fetch Row #" + std::to_string(row));
        // The offset matters only for SQL_FETCH_ABSOLUTE; the other directions pass 0.
        rc = SQLFetchScroll(st->handle, orientation, row > 0 ? row : 0);
        TraceDetail("FetchScroll", rc);
    } else {
        if (tracing) TraceLine("Fetch NEXT");
        rc = SQLFetch(st->handle);
        TraceDetail("Fetch", rc);
    }
    int32_t result = CollectDiag(database, statement, -1, rc);
    // Stores the raw driver code, not the collected result, because SQL_EndOfData compares it with
    // SQL_NO_DATA. Calls rejected earlier leave the previous value in place.
    st->lastFetch = rc;
    return TraceLeave(result);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_FetchResult");
}

ODELIX_API int32_t SQL_EndOfData(int32_t database, int32_t statement) try {
    EnterStmt("SQL_EndOfData", database, statement);
    Statement* st = Stmt(database, statement);
    if (!st || st->handle == SQL_NULL_HSTMT) {
        RecordError(database, statement, -1, kCheckStmtOpen, "SQL_EndOfData");
        return TraceLeave(-1);
    }
    // Reflects only the latest fetch, so it gives 0 before the first one. The value -1 means end
    // of data here, but also a statement that is not open above.
    return TraceLeave(st->lastFetch == SQL_NO_DATA ? -1 : 0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_EndOfData");
}

ODELIX_API int32_t SQL_Fetch(int32_t row) try {
    return SQL_FetchResult(S().currentDatabase, S().currentStatement, row);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Fetch");
}
ODELIX_API int32_t SQL_Eod() try {
    return SQL_EndOfData(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Eod");
}

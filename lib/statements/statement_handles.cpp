// SPDX-License-Identifier: Apache-2.0
// Opening and closing numbered statements: allocation with the statement modes applied, and
// a close that leaves every column slot empty.
#include <sql.h>
#include <sqlext.h>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

namespace {

// Slot 0 and a database without a connection handle both count as not open. The null test comes
// first because Db can give no entry for a number.
bool DbOpen(int32_t database) {
    Database* db = Db(database);
    return db && db->handle != SQL_NULL_HDBC && database >= 1;
}

// Applied in this order; 4 (async) and 9 (rowset size) never are.
constexpr int32_t kModeOrder[] = {-2, -1, 0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12};

// Tells whether a mode equals the value a fresh ODBC statement already has, so that
// SQL_OpenStatement can skip the driver call. Zero is the default except for two attributes:
// concurrency starts at 1 (read only), with a stored 0 read as unset, and data retrieval starts at
// 1 (on), so a stored 0 there is a real setting and is sent.
bool IsOdbcDefault(int32_t attribute, int32_t value) {
    if (attribute == SQL_ATTR_CONCURRENCY) return value == 0 || value == 1;
    if (attribute == SQL_ATTR_RETRIEVE_DATA) return value == 1;
    return value == 0;
}

// Expects a valid number whose handle is open, since it uses both unchecked; SQL_CloseStatement
// tests them first. Returns -1 and leaves the slot open when the driver refuses to free the
// handle.
int32_t CloseOne(int32_t database, int32_t statement) {
    Statement& st = *Stmt(database, statement);
    // SQLFreeStmt codes are collected one by one but never stop the close.
    SQLRETURN rc = SQLFreeStmt(st.handle, SQL_CLOSE);
    TraceDetail("FreeStmt Close ", rc);
    CollectDiag(database, statement, -1, rc);
    SQL_UnbindColumn(database, statement, -1);
    rc = SQLFreeStmt(st.handle, SQL_UNBIND);
    TraceDetail("FreeStmt Unbind", rc);
    CollectDiag(database, statement, -1, rc);
    rc = SQLFreeStmt(st.handle, SQL_RESET_PARAMS);
    TraceDetail("FreeStmt Reset ", rc);
    CollectDiag(database, statement, -1, rc);
    {
        // SQL_CancelStatement reads the handle and calls SQLCancel under this same mutex. Freeing
        // and nulling in one locked step means it finds either a live handle or a null one, never
        // one already freed.
        const std::lock_guard<std::mutex> guard(HandleMutex());
        rc = SQLFreeHandle(SQL_HANDLE_STMT, st.handle);
        if (rc != SQL_ERROR) st.handle = SQL_NULL_HSTMT;
    }
    TraceDetail("FreeHandle", rc);
    // The handle still exists after SQL_ERROR, so the driver can be asked why. Text, columns and
    // fetch state stay as they are, because the statement remains open.
    if (rc == SQL_ERROR) {
        CollectDiag(database, statement, -1, rc);
        return -1;
    }
    st.lastFetch = -2;
    st.text.clear();
    // The slots stay in the vector and only their contents go. By now the statement handle is
    // gone, so no fetch on it can still write into these buffers.
    for (Column& c : st.columns) {
        c.boundType = 0;
        c.buffer.clear();
        c.indicator = 0;
    }
    TraceLine(LabelDb(database) + "," + LabelStmt(statement) + " is now CLOSED");
    return OdbcResult(rc);
}

}  // namespace

// Allocates a handle for a numbered slot, publishes it, then sends the stored modes. The result is
// that of the allocation; a mode the driver rejects does not change it.
ODELIX_API int32_t SQL_OpenStatement(int32_t database, int32_t statement) try {
    EnterStmt("SQL_OpenStatement", database, statement);
    int32_t init = EnsureInit();
    if (init != 0) return TraceLeave(init);
    if (!DbOpen(database))
        return TraceLeave(RecordError(database, statement, -1, kCheckDbOpen, "SQL_OpenStatement"));
    if (!ValidStmt(statement))
        return TraceLeave(
            RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_OpenStatement"));
    Statement& st = *Stmt(database, statement);
    if (st.handle != SQL_NULL_HSTMT) {
        // With option 16 an open statement is closed implicitly; without it the short circuit
        // skips the close and the call fails. The handle is tested again afterwards because only a
        // null slot may take a new handle, or the old one would leak.
        if (!IntOption(16) || SQL_CloseStatement(database, statement) < 0 ||
            st.handle != SQL_NULL_HSTMT)
            return TraceLeave(
                RecordError(database, statement, -1, ODX_STMT_NOT_CLOSED, "SQL_OpenStatement"));
    }
    // The new handle stays in a local until the allocation is known to have worked, so a failure
    // leaves the slot null.
    SQLHSTMT handle = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, Db(database)->handle, &handle);
    TraceDetail("AllocHandle", rc);
    // Statement -1 directs the diagnostics to the connection: a failed allocation leaves no
    // statement handle to ask.
    int32_t result = CollectDiag(database, -1, -1, rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        TraceLine(LabelDb(database) + "," + LabelStmt(statement) + " is NOT open");
        return TraceLeave(result);
    }
    {
        const std::lock_guard<std::mutex> guard(HandleMutex());
        st.handle = handle;
    }
    // Statement 0 opens with the driver's own defaults, whatever modes its slot holds.
    if (statement != 0) {
        for (int32_t a : kModeOrder) {
            // Attributes start at -2, hence the offset: attribute -2 is at index 0 and attribute
            // 12 at index 14.
            int32_t value = st.modes[a + 2];
            if (IsOdbcDefault(a, value)) continue;
            int32_t r =
                SQL_SetStatementAttrib(database, statement, a, static_cast<uint32_t>(value));
            // A rejected mode leaves the statement open and adds only an advisory, and the loop
            // goes on to the next mode.
            if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
                RecordError(database, statement, -1, ODX_ADVISORY, "SQL_OpenStatement");
        }
    }
    TraceLine(LabelDb(database) + "," + LabelStmt(statement) + " is now OPEN");
    return TraceLeave(result);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenStatement");
}

ODELIX_API int32_t SQL_CloseStatement(int32_t database, int32_t statement) try {
    EnterStmt("SQL_CloseStatement", database, statement);
    if (database < 1 || database > S().maxDatabase)
        return TraceLeave(
            RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_CloseStatement"));
    if (!DbOpen(database))
        return TraceLeave(
            RecordError(database, statement, -1, ODX_DB_NOT_OPEN, "SQL_CloseStatement"));
    // Closing all includes statement 0. Results of single closes are dropped and the call returns
    // 0, so a statement that would not close shows only in the errors and the trace.
    if (statement == -1) {
        TraceLine("Closing ALL" + LabelDb(database) + " Statements");
        for (int32_t n = 0; n <= S().maxStatement; ++n) {
            if (Stmt(database, n)->handle != SQL_NULL_HSTMT)
                CloseOne(database, n);
            else
                TraceLine(LabelStmt(n) + " was not open");
        }
        TraceLine("ALL" + LabelDb(database) + " Statements are now closed");
        return TraceLeave(0);
    }
    if (!ValidStmt(statement))
        return TraceLeave(
            RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_CloseStatement"));
    if (Stmt(database, statement)->handle == SQL_NULL_HSTMT)
        return TraceLeave(
            RecordError(database, statement, -1, ODX_STMT_NOT_OPEN, "SQL_CloseStatement"));
    return TraceLeave(CloseOne(database, statement));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_CloseStatement");
}

// Returns -1 for open and 0 for closed. An unopened database or a bad statement number also gives
// 0, with an error recorded to tell the cases apart.
ODELIX_API int32_t SQL_StatementIsOpen(int32_t database, int32_t statement) try {
    EnterStmt("SQL_StatementIsOpen", database, statement);
    if (!DbOpen(database)) {
        RecordError(database, statement, -1, kCheckDbOpen, "SQL_StatementIsOpen");
        return TraceLeave(0);
    }
    Statement* st = Stmt(database, statement);
    if (st && st->handle != SQL_NULL_HSTMT) {
        TraceLine(LabelStmt(statement) + " is currently OPEN");
        return TraceLeave(-1);
    }
    if (!ValidStmt(statement))
        RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_StatementIsOpen");
    TraceLine(LabelStmt(statement) + " is currently CLOSED");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_StatementIsOpen");
}

// Finds the lowest closed number from 1 up: with 1, 2 and 4 open it returns 3. Nothing is
// reserved, so a second call before the open returns the same number. Test for -1 before passing
// the result on, because SQL_CloseStatement takes -1 to mean all statements.
ODELIX_API int32_t SQL_NewStatementNumber(int32_t database) try {
    EnterDb("SQL_NewStatementNumber", database);
    if (!DbOpen(database)) {
        RecordError(database, -1, -1, kCheckDbOpen, "SQL_NewStatementNumber");
        return TraceLeave(-1);
    }
    for (int32_t n = 1; n <= S().maxStatement; ++n)
        if (Stmt(database, n)->handle == SQL_NULL_HSTMT) return TraceLeave(n);
    return TraceLeave(-1);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_NewStatementNumber");
}

// Short forms on the current database and statement.
ODELIX_API int32_t SQL_OpenStmt() try {
    return SQL_OpenStatement(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenStmt");
}
ODELIX_API int32_t SQL_CloseStmt() try {
    return SQL_CloseStatement(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_CloseStmt");
}
ODELIX_API int32_t SQL_StmtIsOpen() try {
    return SQL_StatementIsOpen(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_StmtIsOpen");
}
ODELIX_API int32_t SQL_NewStmtNumber() try {
    return SQL_NewStatementNumber(S().currentDatabase);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_NewStmtNumber");
}

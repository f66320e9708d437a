// SPDX-License-Identifier: Apache-2.0
// SQL_Statement: the one way SQL runs - prepare, execute what was prepared, or execute at
// once, with the statement reopened around the work and the result columns bound after it.
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

using namespace odx;

namespace {

// The helpers below record their errors under the exported name, the one a caller knows.
constexpr const char* kName = "SQL_Statement";

// Closes an open statement (option 16) and opens it afresh; 0 or the failing code.
int32_t Reopen(int32_t database, int32_t statement) {
    Statement& st = *Stmt(database, statement);
    if (st.handle != SQL_NULL_HSTMT) {
        // The order counts: without option 16 nothing is closed, and after a close the slot must
        // really be empty before it is opened again.
        if (!IntOption(16) || !Ok(SQL_CloseStatement(database, statement)) ||
            st.handle != SQL_NULL_HSTMT)
            return RecordError(database, statement, -1, ODX_STMT_NOT_CLOSED, kName);
    }
    int32_t r = SQL_OpenStatement(database, statement);
    return Ok(r) ? 0 : r;
}

// ODBC takes a signed 32-bit length. A longer text is capped, so 3000000000 bytes become
// 2147483647 instead of wrapping to a negative number.
SQLINTEGER Length(const std::string& sql) {
    return static_cast<SQLINTEGER>(std::min<size_t>(sql.size(), 0x7fffffff));
}

// Reopening first drops the old cursor, bindings and text, and applies the stored modes afresh.
int32_t Prepare(int32_t database, int32_t statement, const std::string& sql) {
    TraceLine("PREPARE STATEMENT...");
    int32_t r = Reopen(database, statement);
    if (r != 0) return r;
    Statement& st = *Stmt(database, statement);
    SQLRETURN rc = SQLPrepare(st.handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                              Length(sql));
    TraceDetail("Prepare", rc);
    // The "P " mark is what ExecutePrepared compares against, so it is set only once the driver
    // has accepted the SQL.
    if (Ok(rc)) st.text = "P " + sql;
    return CollectDiag(database, statement, -1, rc);
}

// Runs on the existing handle without a reopen, which would discard the prepared statement.
int32_t ExecutePrepared(int32_t database, int32_t statement, const std::string& sql) {
    TraceLine("EXECUTE PREPARED STATEMENT...");
    Statement& st = *Stmt(database, statement);
    if (st.handle == SQL_NULL_HSTMT)
        return RecordError(database, statement, -1, ODX_STMT_NOT_PREPARED, kName);
    // Empty SQL means run what is there. Otherwise it must match byte for byte: after preparing
    // "SELECT 1", "select 1" is refused, and so is text last run immediately, which is held behind
    // "I ".
    if (!sql.empty() && st.text != "P " + sql)
        return RecordError(database, statement, -1, ODX_BAD_PARAMETER, kName);
    // Drops the cursor of an earlier run, since ODBC refuses to execute while one is open. The
    // prepared SQL and the parameter bindings survive SQL_CLOSE.
    TraceDetail("FreeStmt", SQLFreeStmt(st.handle, SQL_CLOSE));
    // The new result has not been fetched from: SQL_EndOfData answers 0 until it is.
    st.lastFetch = -2;
    SQLRETURN rc;
    {
        // The block keeps the executing mark to the driver call alone; SQL_CancelStatement skips
        // statements without it.
        const Executing executing(st);
        rc = SQLExecute(st.handle);
    }
    TraceDetail("Execute", rc);
    // Diagnostics come before the binding, because further ODBC calls on the handle would replace
    // them.
    int32_t result = CollectDiag(database, statement, -1, rc);
    // Option 1 binds all result columns. Its outcome does not alter the result, which stays that
    // of the execution.
    if (Ok(rc) && IntOption(1)) SQL_AutoBindColumn(database, statement, -1);
    return result;
}

int32_t ExecuteDirect(int32_t database, int32_t statement, const std::string& sql) {
    TraceLine("IMMEDIATE EXECUTION...");
    int32_t r = Reopen(database, statement);
    if (r != 0) return r;
    Statement& st = *Stmt(database, statement);
    SQLRETURN rc;
    {
        const Executing executing(st);
        rc = SQLExecDirect(st.handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                           Length(sql));
    }
    TraceDetail("ExecDirect", rc);
    int32_t result = CollectDiag(database, statement, -1, rc);
    if (Ok(rc)) {
        // Marked "I " so that a later action 2 with the same SQL does not take it for prepared
        // text.
        st.text = "I " + sql;
        if (IntOption(1)) SQL_AutoBindColumn(database, statement, -1);
    }
    return result;
}

}  // namespace

int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action, std::string sql) try {
    if (Tracing())
        TraceEnter(std::string(kName) + LabelDb(database) + "," + LabelStmt(statement) +
                   ", Action " + std::to_string(action) + ", " + sql);
    int32_t init = EnsureInit();
    if (init != 0) return TraceLeave(init);
    Database* db = Db(database);
    bool valid = database >= 1 && database <= S().maxDatabase;
    // With option 10 a closed database is opened through the driver's prompt. The result is not
    // looked at: the handle test below decides whether to go on. The range test comes first
    // because db may be null for a bad number.
    if (valid && db->handle == SQL_NULL_HDBC && IntOption(10)) {
        int32_t prompt = SQL_DRIVER_PROMPT;
        SQL_OpenDatabase(database, "", prompt);
    }
    // A bad database number counts as a database that is not open.
    if (!valid || db->handle == SQL_NULL_HDBC)
        return TraceLeave(RecordError(database, -1, -1, ODX_DB_NOT_OPEN, kName));
    if (statement < 0 || statement > S().maxStatement)
        return TraceLeave(RecordError(database, statement, -1, ODX_BAD_PARAMETER, kName));
    switch (action) {
        case 1:
            return TraceLeave(Prepare(database, statement, sql));
        case 2:
            return TraceLeave(ExecutePrepared(database, statement, sql));
        case 3:
            return TraceLeave(ExecuteDirect(database, statement, sql));
        default:
            return TraceLeave(0);
    }
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Statement");
}

int32_t SQL_Stmt(int32_t action, std::string sql) try {
    return SQL_Statement(S().currentDatabase, S().currentStatement, action, std::move(sql));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Stmt");
}

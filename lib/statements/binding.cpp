// SPDX-License-Identifier: Apache-2.0
// Column binding: automatic binding by SQL type into library-owned buffers, binding to any
// buffer, and unbinding.
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

// Ties result columns to memory the driver fills on fetch, and records each binding in a
// per-column slot. The automatic path asks the driver for the SQL type, sizes a buffer inside the
// slot and passes it to Bind; the manual path passes the caller's own memory. Bind and UnbindOne
// note the outcome in boundType, which SQL_UnbindColumn reads to find what to release. The width
// check here backs the cast of the caller's int64_t indicator to SQLLEN in SQL_ManualBindColumn.
static_assert(sizeof(SQLLEN) == sizeof(int64_t), "indicator words are 64-bit");

namespace {

int32_t AutoBufferSize(int32_t sqlType) {
    switch (sqlType) {
        case SQL_INTEGER:
            return 4;
        case SQL_FLOAT:
            return 8;
        case SQL_CHAR:
        case SQL_WCHAR:
            return IntOption(ODX_OPT_CHAR_BUFFER);
        case SQL_VARCHAR:
        case SQL_WVARCHAR:
            return IntOption(ODX_OPT_VARCHAR_BUFFER);
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
            return IntOption(ODX_OPT_LONGVARCHAR_BUFFER);
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_BIGINT:
            return 32;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return 16;
        case SQL_DOUBLE:
            return 8;
        case SQL_SMALLINT:
            return 2;
        case SQL_TINYINT:
        case SQL_BIT:
            return 1;
        case SQL_BINARY:
            return IntOption(ODX_OPT_BINARY_BUFFER);
        case SQL_VARBINARY:
            return IntOption(ODX_OPT_VARBINARY_BUFFER);
        case SQL_LONGVARBINARY:
            return IntOption(ODX_OPT_LONGVARBINARY_BUFFER);
        case SQL_DATE:
        case SQL_TYPE_DATE:
        case SQL_TIME:
        case SQL_TYPE_TIME:
            return 6;
        default:
            return IntOption(ODX_OPT_OTHER_BUFFER);
    }
}

// SQL_C_DEFAULT lets the driver choose by the column's own SQL type, so for types without a case
// here sqlType has no say in the conversion. A new case must fit the size AutoBufferSize gives
// that type.
SQLSMALLINT CType(int32_t sqlType) {
    switch (sqlType) {
        case SQL_INTEGER:
            return SQL_C_SLONG;
        case SQL_SMALLINT:
            return SQL_C_SSHORT;
        // Unicode drivers report text columns as wide types; the library's texts are byte
        // strings, so those are read as narrow text like their plain counterparts.
        case SQL_CHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return SQL_C_CHAR;
        case SQL_TINYINT:
            return SQL_C_STINYINT;
        case SQL_BIGINT:
            return SQL_C_UBIGINT;
        default:
            return SQL_C_DEFAULT;
    }
}

// The column's SQL type as SQLDescribeCol gives it. SQLColAttribute's concise-type field is
// not used: the SQLite driver answers it with C types (-25 for BIGINT, 1 for VARCHAR).
int32_t ColumnSqlType(int32_t database, int32_t statement, int32_t column) {
    SQLSMALLINT type = 0, nameLength = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLRETURN rc =
        SQLDescribeCol(Stmt(database, statement)->handle, static_cast<SQLUSMALLINT>(column),
                       nullptr, 0, &nameLength, &type, &size, &digits, &nullable);
    TraceDetail("DescribeCol", rc);
    CollectDiag(database, statement, column, rc);
    // The 0 of a failed describe matches no case in AutoBufferSize or CType, so automatic binding
    // goes on with the default size and SQL_C_DEFAULT.
    return Ok(rc) ? type : 0;
}

int32_t Bind(int32_t database, int32_t statement, int32_t column, int32_t sqlType, void* buffer,
             int32_t length, SQLLEN* indicator) {
    int32_t r = RecordError(database, statement, column, kCheckCol, "SQL_ManualBindColumn");
    if (r != 0) return r;
    SQLSMALLINT cType = CType(sqlType);
    if (Tracing()) TraceLine("C Type =" + std::to_string(cType));
    // The driver keeps both addresses and writes through them at later fetches, so buffer and
    // indicator must stay in place until the column is unbound or bound again.
    SQLRETURN rc = SQLBindCol(Stmt(database, statement)->handle, static_cast<SQLUSMALLINT>(column),
                              cType, buffer, length, indicator);
    TraceDetail("BindCol", rc);
    int32_t result = CollectDiag(database, statement, column, rc);
    if (Ok(rc)) {
        Col(database, statement, column)->boundType = sqlType;
        TraceLine(LabelCol(column) + " has been Bound");
    } else {
        TraceLine(LabelCol(column) + " has NOT been Bound");
    }
    return result;
}

int32_t UnbindOne(int32_t database, int32_t statement, int32_t column) {
    Column& c = *Col(database, statement, column);
    // In ODBC a null target address drops the binding of this one column.
    SQLRETURN rc = SQLBindCol(Stmt(database, statement)->handle, static_cast<SQLUSMALLINT>(column),
                              SQL_C_DEFAULT, nullptr, 0, nullptr);
    TraceDetail("(un)BindCol", rc);
    int32_t result = CollectDiag(database, statement, column, rc);
    // The slot is emptied only once the driver has let go. If it refuses, it may still write to
    // the buffer at the next fetch, so the storage has to stay.
    if (Ok(rc)) {
        c.boundType = 0;
        c.buffer.clear();
        c.indicator = 0;
        TraceLine(LabelCol(column) + " unbound");
    } else {
        TraceLine(LabelCol(column) + " NOT unbound");
    }
    return result;
}

}  // namespace

ODELIX_API int32_t SQL_AutoBindColumn(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_AutoBindColumn", database, statement, column);
    int32_t r = RecordError(database, statement, column, kCheckStmtOpen, "SQL_AutoBindColumn");
    if (r != 0) return TraceLeave(r);
    // With three result columns, -1 makes the loop call this function for 1, 2 and 3; column 0 is
    // left out. The nested results are not passed on, so the return value here is 0 even if a
    // column could not be bound.
    if (column == -1) {
        TraceLine("Autobinding ALL columns");
        int32_t n = SQL_ResultColumnCount(database, statement);
        for (int32_t c = 1; c <= n; ++c) SQL_AutoBindColumn(database, statement, c);
        TraceLine("ALL columns have been bound");
        return TraceLeave(0);
    }
    int32_t type = ColumnSqlType(database, statement, column);
    int32_t size = AutoBufferSize(type);
    if (Tracing()) TraceLine("Data Length = " + std::to_string(size));
    Column* c = Col(database, statement, column);
    if (!c)
        return TraceLeave(
            RecordError(database, statement, column, ODX_BAD_PARAMETER, "SQL_ManualBindColumn"));
    // The buffer gets its final size before Bind, because the driver keeps the address from data()
    // and a later resize could move the storage. An INTEGER column, for example, gets 4 zero bytes
    // and is read as SQL_C_SLONG.
    c->buffer.assign(static_cast<size_t>(size), '\0');
    r = Bind(database, statement, column, type, c->buffer.data(), size, &c->indicator);
    // A column bound earlier may still be registered with storage that assign has just replaced,
    // even when Bind stopped before reaching the driver, hence the explicit unbind.
    if (!Ok(r)) {
        // Never leave the driver pointing at a buffer the slot no longer describes.
        SQLBindCol(Stmt(database, statement)->handle, static_cast<SQLUSMALLINT>(column),
                   SQL_C_DEFAULT, nullptr, 0, nullptr);
        c->boundType = 0;
        c->buffer.clear();
    }
    return TraceLeave(r);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_AutoBindColumn");
}

// Data and indicator go straight to the caller's memory, which must outlive the binding. Of the
// slot, only boundType is updated on this path.
int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column, int32_t sqlType,
                             void* buffer, int32_t bufferLength, int64_t& indicator) try {
    EnterCol("SQL_ManualBindColumn", database, statement, column);
    return TraceLeave(Bind(database, statement, column, sqlType, buffer, bufferLength,
                           reinterpret_cast<SQLLEN*>(&indicator)));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ManualBindColumn");
}

ODELIX_API int32_t SQL_UnbindColumn(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_UnbindColumn", database, statement, column);
    if (column == -1 || column == -2) {
        bool longOnly = column == -2;
        TraceLine(longOnly ? "Unbinding all LONG columns" : "Unbinding ALL columns");
        Statement* st = Stmt(database, statement);
        if (!st || st->handle == SQL_NULL_HSTMT) {
            int32_t r =
                RecordError(database, statement, column, kCheckStmtOpen, "SQL_UnbindColumn");
            TraceLine("Can't unbind ALL");
            return TraceLeave(r);
        }
        // Goes through the slots up to maxColumn instead of the current result's column count, so
        // bindings past the last result column are found too. Column 0 is not visited and needs a
        // call of its own.
        for (int32_t c = 1; c <= S().maxColumn; ++c) {
            int32_t type = Col(database, statement, c)->boundType;
            if (type == 0) continue;
            if (longOnly && type != SQL_LONGVARCHAR && type != SQL_LONGVARBINARY) continue;
            UnbindOne(database, statement, c);
        }
        TraceLine(longOnly ? "all LONG columns now unbound" : "ALL columns now unbound");
        return TraceLeave(0);
    }
    Column* c = Col(database, statement, column);
    // A missing slot and an unbound column end in the same check, so UnbindOne can dereference the
    // slot without testing it.
    if (!c || c->boundType == 0)
        return TraceLeave(
            RecordError(database, statement, column, kCheckColBound, "SQL_UnbindColumn"));
    return TraceLeave(UnbindOne(database, statement, column));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_UnbindColumn");
}

// Short forms on the current database and statement.
ODELIX_API int32_t SQL_AutoBindCol(int32_t column) try {
    return SQL_AutoBindColumn(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_AutoBindCol");
}
int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer, int32_t bufferLength,
                          int64_t& indicator) try {
    return SQL_ManualBindColumn(S().currentDatabase, S().currentStatement, column, sqlType, buffer,
                                bufferLength, indicator);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ManualBindCol");
}
ODELIX_API int32_t SQL_UnbindCol(int32_t column) try {
    return SQL_UnbindColumn(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_UnbindCol");
}

// SPDX-License-Identifier: Apache-2.0
// Result metadata: column and row counts, column attributes and finding a column by label.
#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

namespace {

// Asks the driver about the result of a statement: how many columns and rows it has, what
// attributes a column carries and which column has a given label. Each query fetches the handle
// through OpenHandle, calls the driver, and passes the return code to CollectDiag before the
// answer is used. Nothing is cached here, so repeated questions cost repeated driver calls.
// SQL_ResultColumnNumber is built from the count and label queries, and the short forms supply the
// current database and statement.
SQLHSTMT OpenHandle(int32_t database, int32_t statement) {
    const Statement* st = Stmt(database, statement);
    return st ? st->handle : SQL_NULL_HSTMT;
}

// Builds the tail of the entry line for both attribute getters, so field 18 ends it with ", Value
// 18".
std::string FieldTail(int32_t column, int32_t field) {
    std::string tail = ",";
    tail += LabelCol(column);
    tail += ", Value ";
    tail += std::to_string(field);
    return tail;
}

}  // namespace

// A result of -1 means the statement is not open, while 0 means either that it produces no result
// set or that the driver call failed.
ODELIX_API int32_t SQL_ResultColumnCount(int32_t database, int32_t statement) try {
    EnterStmt("SQL_ResultColumnCount", database, statement);
    SQLHSTMT h = OpenHandle(database, statement);
    if (h == SQL_NULL_HSTMT) {
        RecordError(database, statement, -1, kCheckStmtOpen, "SQL_ResultColumnCount");
        return TraceLeave(-1);
    }
    SQLSMALLINT count = 0;
    SQLRETURN rc = SQLNumResultCols(h, &count);
    TraceDetail("NumResultCols", rc);
    // The diagnostics are collected on success as well, since a driver can attach warnings to a
    // successful call.
    CollectDiag(database, statement, -1, rc);
    return TraceLeave(Ok(rc) ? count : 0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnCount");
}

ODELIX_API int32_t SQL_ResultRowCount(int32_t database, int32_t statement) try {
    EnterStmt("SQL_ResultRowCount", database, statement);
    SQLHSTMT h = OpenHandle(database, statement);
    if (h == SQL_NULL_HSTMT) {
        RecordError(database, statement, -1, kCheckStmtOpen, "SQL_ResultRowCount");
        return TraceLeave(-1);
    }
    SQLLEN count = 0;
    SQLRETURN rc = SQLRowCount(h, &count);
    TraceDetail("RowCount", rc);
    CollectDiag(database, statement, -1, rc);
    // Drivers may report -1 when the number of rows is not known, as is common for a SELECT, so -1
    // does not by itself mean a closed statement.
    return TraceLeave(Ok(rc) ? static_cast<int32_t>(count) : 0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultRowCount");
}

// Meant for character attributes. For a numeric one the driver fills the numeric argument instead,
// which is not returned here; SQL_ResultColumnInfoSInt is the getter for those.
std::string SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column,
                                    int32_t field) try {
    EnterStmtWith("SQL_ResultColumnInfoStr", database, statement, FieldTail(column, field));
    if (RecordError(database, statement, column, kCheckStmtOpen, "SQL_ResultColumnInfoStr") != 0)
        return TraceLeaveText("");
    char buffer[1024] = {};
    SQLSMALLINT outLength = 0;
    SQLLEN numeric = 0;
    SQLRETURN rc = SQLColAttribute(
        OpenHandle(database, statement), static_cast<SQLUSMALLINT>(column),
        static_cast<SQLUSMALLINT>(field), buffer, sizeof buffer, &outLength, &numeric);
    TraceDetail("ColAttribute", rc);
    CollectDiag(database, statement, column, rc);
    if (!Ok(rc)) return TraceLeaveText("");
    // The driver reports the length of the full text, which can exceed the buffer when the text
    // was cut. The clamps turn a negative length into 0 and keep the copy within the 1024 bytes.
    return TraceLeaveText(
        std::string(buffer, std::min<size_t>(std::max<SQLSMALLINT>(outLength, 0), sizeof buffer)));
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResultColumnInfoStr");
}

ODELIX_API int32_t SQL_ResultColumnInfoSInt(int32_t database, int32_t statement, int32_t column,
                                            int32_t field) try {
    EnterStmtWith("SQL_ResultColumnInfoSInt", database, statement, FieldTail(column, field));
    if (RecordError(database, statement, column, kCheckStmtOpen, "SQL_ResultColumnInfoSInt") != 0)
        return TraceLeave(0);
    SQLLEN numeric = 0;
    // No text buffer is passed because only the numeric answer is wanted.
    SQLRETURN rc =
        SQLColAttribute(OpenHandle(database, statement), static_cast<SQLUSMALLINT>(column),
                        static_cast<SQLUSMALLINT>(field), nullptr, 0, nullptr, &numeric);
    TraceDetail("ColAttribute", rc);
    CollectDiag(database, statement, column, rc);
    // A failed call gives 0, which can also be a genuine attribute value; the recorded diagnostics
    // tell the two apart.
    return TraceLeave(Ok(rc) ? static_cast<int32_t>(numeric) : 0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnInfoSInt");
}

// Returns the 1-based number of the first column whose label matches without regard to case, or
// -1. A search can cost one driver call for the count and one more per column, so callers that
// read many rows do better to keep the number.
int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, std::string name) try {
    EnterStmtWith("SQL_ResultColumnNumber", database, statement, ", ColName " + name);
    if (OpenHandle(database, statement) == SQL_NULL_HSTMT) {
        RecordError(database, statement, -1, kCheckStmtOpen, "SQL_ResultColumnNumber");
        return TraceLeave(-1);
    }
    // A count of 0 or -1 skips the loop, so a failed count ends as "not found".
    const int32_t count = SQL_ResultColumnCount(database, statement);
    for (int32_t c = 1; c <= count; ++c) {
        std::string label = SQL_ResultColumnInfoStr(database, statement, c, SQL_DESC_LABEL);
        // The sizes are compared first because strncasecmp looks at only name.size() characters;
        // without that test "ID" would match a column labelled "IDENTITY".
        if (label.size() == name.size() &&
            strncasecmp(label.c_str(), name.c_str(), name.size()) == 0)
            return TraceLeave(c);
    }
    return TraceLeave(-1);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnNumber");
}

// Short forms on the current database and statement.
ODELIX_API int32_t SQL_ResColCount() try {
    // The current pair is read anew on each call, so the short forms follow any change of the
    // current statement.
    return SQL_ResultColumnCount(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColCount");
}
ODELIX_API int32_t SQL_ResRowCount() try {
    return SQL_ResultRowCount(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResRowCount");
}
std::string SQL_ResColInfoStr(int32_t column, int32_t field) try {
    return SQL_ResultColumnInfoStr(S().currentDatabase, S().currentStatement, column, field);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResColInfoStr");
}
ODELIX_API int32_t SQL_ResColInfoSInt(int32_t column, int32_t field) try {
    return SQL_ResultColumnInfoSInt(S().currentDatabase, S().currentStatement, column, field);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColInfoSInt");
}
int32_t SQL_ResColNumber(std::string name) try {
    // The name was taken by value, so it can be moved on without another copy.
    return SQL_ResultColumnNumber(S().currentDatabase, S().currentStatement, std::move(name));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColNumber");
}

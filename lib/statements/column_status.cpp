// SPDX-License-Identifier: Apache-2.0
// Column status getters (indicator, null, more data, bound type, buffer size, length) and
// chunked reading of unbound long columns.
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

namespace {

// Reports what is known about one result column and reads long unbound columns piece by piece. The
// getters look the column up through Slot, which substitutes a shared empty column when there is
// none, and answer from its stored indicator, bound type and buffer without calling the driver.
// SQL_LongResultColumn does call the driver and lets it write the new indicator into the same
// column, so SQL_ResultColumnMore and SQL_ResultColumnLen called afterwards describe the latest
// chunk. The short forms pass the current database and statement to the long forms.
const Column kEmpty{};

// The reference points either into the library's state or to kEmpty, so callers can read fields
// without a null test. Code that must write to the column uses Col directly, as
// SQL_LongResultColumn does.
const Column& Slot(int32_t database, int32_t statement, int32_t column) {
    const Column* c = Col(database, statement, column);
    return c ? *c : kEmpty;
}

// The ODBC indicator is a 64-bit length or a negative marker such as SQL_NULL_DATA; the exports
// return 32 bits.
int32_t Indicator(const Column& c) {
    return static_cast<int32_t>(c.indicator);
}

}  // namespace

ODELIX_API int32_t SQL_ResultColumnInd(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnInd", database, statement, column);
    const Column& c = Slot(database, statement, column);
    // Zero is ambiguous: it can be the length of an empty value or mean that nothing was recorded
    // for the column. The check therefore runs only in this case, and the zero is still returned.
    if (c.indicator == 0)
        RecordError(database, statement, column, kCheckCol, "SQL_ResultColumnInd");
    return TraceLeave(Indicator(c));
} catch (...) {
    // The try block spans the whole function body, so an exception from the lookup or the tracing
    // also ends here and becomes a plain return value.
    return odx::ExportFailed<int32_t>("SQL_ResultColumnInd");
}

ODELIX_API int32_t SQL_ResultColumnNull(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnNull", database, statement, column);
    const Column& c = Slot(database, statement, column);
    if (c.indicator == 0)
        RecordError(database, statement, column, kCheckCol, "SQL_ResultColumnNull");
    // True is -1 and false is 0 here and in SQL_ResultColumnMore.
    return TraceLeave(c.indicator == SQL_NULL_DATA ? -1 : 0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnNull");
}

ODELIX_API int32_t SQL_ResultColumnMore(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnMore", database, statement, column);
    const Column& c = Slot(database, statement, column);
    // The driver could not tell the total length, so more data has to be assumed. This marker is
    // negative and would miss the length comparison below.
    if (c.indicator == SQL_NO_TOTAL) return TraceLeave(-1);
    if (c.indicator == 0) {
        RecordError(database, statement, column, kCheckCol, "SQL_ResultColumnMore");
        return TraceLeave(0);
    }
    // The sign test must come first: cast to size_t, a negative marker such as SQL_NULL_DATA would
    // look like a huge length. With a 1024-byte buffer, an indicator of 5000 means the value was
    // cut and gives -1.
    if (c.indicator > 0 && static_cast<size_t>(c.indicator) > c.buffer.size()) {
        if (!c.buffer.empty()) return TraceLeave(-1);
        // Without a library buffer the chunk size is the measure. With chunks of 4096 and text
        // delivered 4095 bytes at a time, a 10000-byte value leaves indicators of 10000, 5905 and
        // 1810 after successive reads, giving -1, -1 and 0.
        return TraceLeave(c.indicator > IntOption(ODX_OPT_LONG_COLUMN_CHUNK) ? -1 : 0);
    }
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnMore");
}

ODELIX_API int32_t SQL_ResultColumnType(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnType", database, statement, column);
    const Column& c = Slot(database, statement, column);
    if (c.boundType == 0)
        RecordError(database, statement, column, kCheckColBound, "SQL_ResultColumnType");
    return TraceLeave(c.boundType);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnType");
}

ODELIX_API int32_t SQL_ResultColumnSize(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnSize", database, statement, column);
    const Column& c = Slot(database, statement, column);
    // This is the capacity of the library's buffer, not the length of the value; a column without
    // such a buffer gives 0.
    if (c.buffer.empty())
        RecordError(database, statement, column, kCheckColBound, "SQL_ResultColumnSize");
    return TraceLeave(static_cast<int32_t>(c.buffer.size()));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnSize");
}

ODELIX_API int32_t SQL_ResultColumnLen(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnLen", database, statement, column);
    const Column& c = Slot(database, statement, column);
    if (c.indicator == SQL_NO_TOTAL) return TraceLeave(static_cast<int32_t>(c.buffer.size()));
    // A known length is returned as the driver gave it, so it can be larger than the buffer when
    // the value was cut.
    if (c.indicator != 0 && c.indicator != SQL_NULL_DATA) return TraceLeave(Indicator(c));
    // Only a zero or null indicator gets this far.
    if (RecordError(database, statement, column, kCheckColBound, "SQL_ResultColumnLen") != 0)
        return TraceLeave(0);
    switch (c.boundType) {
        case SQL_CHAR:
        case SQL_NUMERIC:
        case SQL_VARCHAR:
        case SQL_BIGINT:
        case SQL_LONGVARBINARY:
        case SQL_VARBINARY:
        case SQL_BINARY:
        case SQL_LONGVARCHAR:
            // For these types the length is that of the data, so an empty or null value has length
            // 0.
            return TraceLeave(0);
        default:
            if (c.buffer.empty()) {
                RecordError(database, statement, column, kCheckColBound, "SQL_ResultColumnLen");
                return TraceLeave(0);
            }
            // The remaining types report their buffer's size, so a null INTEGER in a 4-byte buffer
            // still gives 4.
            return TraceLeave(static_cast<int32_t>(c.buffer.size()));
    }
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnLen");
}

std::string SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_LongResultColumn", database, statement, column);
    // This must precede the Stmt call below, whose result is dereferenced without a null test.
    if (RecordError(database, statement, column, kCheckStmtOpen, "SQL_LongResultColumn") != 0)
        return TraceLeaveText("");
    Column* c = Col(database, statement, column);
    if (!c) {
        RecordError(database, statement, column, ODX_BAD_PARAMETER, "SQL_LongResultColumn");
        return TraceLeaveText("");
    }
    const int32_t size = IntOption(ODX_OPT_LONG_COLUMN_CHUNK);
    std::string buffer(static_cast<size_t>(size), '\0');
    const Statement& st = *Stmt(database, statement);
    SQLSMALLINT cType = SQL_C_DEFAULT;
    // Column 0 is the bookmark column in ODBC and needs a bookmark C type; other columns leave the
    // choice to the driver.
    if (column == 0) cType = st.modes[12 + 2] == 1 ? SQL_C_BOOKMARK : SQL_C_VARBOOKMARK;
    if (Tracing()) TraceLine("Data Type " + std::to_string(cType));
    // Repeated calls for the same column continue where the last one stopped. The indicator
    // receives the length that was left before this call, not the size of this chunk.
    SQLRETURN rc = SQLGetData(st.handle, static_cast<SQLUSMALLINT>(column), cType, buffer.data(),
                              size, &c->indicator);
    TraceDetail("GetData", rc);
    CollectDiag(database, statement, column, rc);
    std::string chunk;
    // SQL_SUCCESS_WITH_INFO is the normal answer for a truncated chunk. SQL_NO_DATA, after the
    // last chunk, leaves the result empty, and so does a null value, whose indicator matches
    // neither branch.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        if (Tracing())
            TraceLine("Bind Ind. " + std::to_string(c->indicator) + "/" + std::to_string(size));
        // The buffer was filled. Truncated character data ends with a terminator that is not part
        // of the value, so 4096 bytes yield 4095, unless option 55 is -4 and the full size is
        // kept.
        if (c->indicator == SQL_NO_TOTAL || c->indicator > size)
            chunk = buffer.substr(0, IntOption(55) == -4 ? size : size - 1);
        else if (c->indicator > 0)
            chunk = buffer.substr(0, static_cast<size_t>(c->indicator));
    }
    if (Tracing()) {
        std::string line = "[";
        line += std::to_string(chunk.size());
        line += " bytes of data]<";
        TraceLine(line);
    }
    return TraceLeaveText(chunk);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_LongResultColumn");
}

// Short forms on the current database and statement.
ODELIX_API int32_t SQL_ResColInd(int32_t column) try {
    // No entry line is written here because the long form traces the call itself.
    return SQL_ResultColumnInd(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColInd");
}
ODELIX_API int32_t SQL_ResColNull(int32_t column) try {
    return SQL_ResultColumnNull(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColNull");
}
ODELIX_API int32_t SQL_ResColMore(int32_t column) try {
    return SQL_ResultColumnMore(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColMore");
}
ODELIX_API int32_t SQL_ResColType(int32_t column) try {
    return SQL_ResultColumnType(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColType");
}
ODELIX_API int32_t SQL_ResColSize(int32_t column) try {
    return SQL_ResultColumnSize(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColSize");
}
ODELIX_API int32_t SQL_ResColLen(int32_t column) try {
    return SQL_ResultColumnLen(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColLen");
}
std::string SQL_LongResCol(int32_t column) try {
    return SQL_LongResultColumn(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_LongResCol");
}

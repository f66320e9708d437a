// SPDX-License-Identifier: Apache-2.0
// The typed getters: the value of a bound column in the form the caller asks for. A getter
// never fails loudly: an unbound column records the ladder's error and gives the neutral value,
// a null gives it silently.
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"
#include "statements/column_values.h"
#include "statements/numeric_text.h"

using namespace odx;

namespace {

// The shared start of the getters: the bound column with a value, else nullptr.
const Column* Readable(int32_t database, int32_t statement, int32_t column, const char* name) {
    // Col gives a null pointer for a column it has no slot for, so the pointer is tested before
    // boundType.
    const Column* c = Col(database, statement, column);
    // A missing column and one with bound type 0 are the same error to the caller.
    if (!c || c->boundType == 0) {
        RecordError(database, statement, column, kCheckColBound, name);
        return nullptr;
    }
    // The null indicator is checked before any conversion. Callers see nullptr for both null and
    // unbound; only the recorded error tells the two apart.
    return c->indicator == SQL_NULL_DATA ? nullptr : c;
}

// Display text of one column; a column past the library's limit reads as not bound.
std::string CellText(int32_t database, int32_t statement, int32_t column) {
    const Column* c = Col(database, statement, column);
    // Unlike Readable, this records no error: the text of option 15 takes the value's place, so
    // one bad column can't spoil a whole line.
    return c ? ColumnText(*c) : TextOption(15);
}

}  // namespace

std::string SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnStr", database, statement, column);
    const Column* c = Readable(database, statement, column, "SQL_ResultColumnStr");
    // An empty result can mean an unbound column, a null or a value that is itself empty.
    return TraceLeaveText(c ? ColumnStr(*c) : std::string());
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResultColumnStr");
}

// A result of 0 is ambiguous: it may be a stored zero, a null or an unbound column. An exception
// ends in ExportFailed's value instead of reaching the caller.
ODELIX_API int32_t SQL_ResultColumnSInt(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnSInt", database, statement, column);
    const Column* c = Readable(database, statement, column, "SQL_ResultColumnSInt");
    return TraceLeave(c ? ColumnSInt(*c) : 0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnSInt");
}

ODELIX_API uint32_t SQL_ResultColumnUInt(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnUInt", database, statement, column);
    const Column* c = Readable(database, statement, column, "SQL_ResultColumnUInt");
    return TraceLeaveU(c ? ColumnUInt(*c) : 0);
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_ResultColumnUInt");
}

ODELIX_API double SQL_ResultColumnFloat(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnFloat", database, statement, column);
    const Column* c = Readable(database, statement, column, "SQL_ResultColumnFloat");
    return TraceLeaveF(c ? ColumnFloat(*c) : 0.0);
} catch (...) {
    return odx::ExportFailed<double>("SQL_ResultColumnFloat");
}

// The number travels as text, so null or unbound gives an empty string, which can't be confused
// with a stored zero.
std::string SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnBInt", database, statement, column);
    const Column* c = Readable(database, statement, column, "SQL_ResultColumnBInt");
    return TraceLeaveText(c ? ColumnBInt(*c) : std::string());
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResultColumnBInt");
}

// Column -1 asks for the whole row as one line, laid out by the separator in option 9: quoted,
// fixed-width between bars, or plainly joined. Any other number gives that one column's display
// text.
std::string SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column) try {
    EnterCol("SQL_ResultColumnText", database, statement, column);
    if (column != -1) {
        return TraceLeaveText(CellText(database, statement, column));
    }
    // Columns run from 1 to count. With a count of 0 the loops add nothing, leaving "" in the
    // quoted layout, a single bar in the barred one and an empty line otherwise.
    const int32_t count = SQL_ResultColumnCount(database, statement);
    const std::string& sep = TextOption(9);
    std::string line;
    // The separator must hold something between its two quotes, hence at least three characters.
    // With "," as separator, values a and b first join to a","b and the outer quotes added last
    // complete it to "a","b".
    if (sep.size() >= 3 && sep.front() == '"' && sep.back() == '"') {
        // Quotes inside values become back-quotes so the quoted layout stays readable.
        for (int32_t n = 1; n <= count; ++n) {
            // A copy, so swapping the quotes changes the line and not the column's value.
            std::string text = CellText(database, statement, n);
            for (char& ch : text)
                if (ch == '"') ch = '`';
            if (n > 1) line += sep;
            line += text;
        }
        line = "\"" + line + "\"";
    } else if (sep == "| |") {
        // A negative option 60 is raised to 0 first; cast directly to size_t it would become an
        // enormous width.
        const size_t width = static_cast<size_t>(std::max(IntOption(60), 0));
        for (int32_t n = 1; n <= count; ++n) {
            std::string cell(width, ' ');
            std::string text = CellText(database, statement, n);
            // Overwrites the start of a blank cell, which pads short text and cuts long text in
            // one step. At width 5, "ab" and "abcdefg" give |ab   |abcde| once the closing bar is
            // added. Width counts bytes, not characters.
            cell.replace(0, std::min(text.size(), width), text, 0, std::min(text.size(), width));
            line += "|" + cell;
        }
        line += "|";
    } else {
        // The plain layout neither escapes nor pads, so a value containing the separator can't be
        // told from two values.
        for (int32_t n = 1; n <= count; ++n) {
            if (n > 1) line += sep;
            line += CellText(database, statement, n);
        }
    }
    return TraceLeaveText(line);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResultColumnText");
}

// The text is taken by value and moved on, after the trace has used it.
std::string SQL_LimitTextLength(std::string text) try {
    if (Tracing()) TraceEnter("SQL_LimitTextLength, " + text);
    return TraceLeaveText(LimitText(std::move(text)));
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_LimitTextLength");
}

// Short forms on the current database and statement.
std::string SQL_ResColStr(int32_t column) try {
    // The current numbers are read at the moment of the call. No trace is written here, so a trace
    // shows the call under the long form's name; the other short forms work the same way.
    return SQL_ResultColumnStr(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResColStr");
}
ODELIX_API int32_t SQL_ResColSInt(int32_t column) try {
    return SQL_ResultColumnSInt(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColSInt");
}
ODELIX_API uint32_t SQL_ResColUInt(int32_t column) try {
    return SQL_ResultColumnUInt(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_ResColUInt");
}
std::string SQL_ResColBInt(int32_t column) try {
    return SQL_ResultColumnBInt(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResColBInt");
}
ODELIX_API double SQL_ResColFloat(int32_t column) try {
    return SQL_ResultColumnFloat(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<double>("SQL_ResColFloat");
}
// -1 passes through unchanged and gives the whole current row.
std::string SQL_ResColText(int32_t column) try {
    return SQL_ResultColumnText(S().currentDatabase, S().currentStatement, column);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ResColText");
}

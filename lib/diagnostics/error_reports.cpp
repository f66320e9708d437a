// SPDX-License-Identifier: Apache-2.0
// The exports that read, lay out, clear and filter the error stack.
#include <cmath>
#include <cstdlib>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

using namespace odx;

namespace {

// Field n (1..9) of the oldest record; empty when the stack is.
std::string OldestField(int32_t field) {
    const auto& stack = S().errorStack;
    // Field numbers count from 1 while the record is indexed from 0. The order is the one
    // SQL_ErrorSimulate pushes: database, statement, column, function, error number, state, native
    // code, text, time.
    if (stack.empty() || field < 1 || field > 9) return {};
    return stack.front()[field - 1];
}

// An empty stack yields an empty text, which strtod reads as 0, so 0 does not tell "no error"
// apart from a stored 0.
int32_t NumericField(int32_t field) {
    std::string text = OldestField(field);
    double v = std::nearbyint(std::strtod(text.c_str(), nullptr));
    // Written as a negated test so that NaN, which fails every comparison, also lands here and
    // never reaches the cast.
    if (!(v >= INT32_MIN)) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Writes value at a 1-based column without changing the length of the line; what would run past
// the end is cut.
void Overwrite(std::string& line, size_t column, const std::string& value) {
    size_t at = column - 1;
    if (at >= line.size()) return;
    line.replace(at, std::min(value.size(), line.size() - at), value.substr(0, line.size() - at));
}

}  // namespace

int32_t SQL_ErrorCount() try { return S().errorCount; } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorCount");
}

int32_t SQL_Error() try { return S().errorCount != 0 ? -1 : 0; } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Error");
}

// Only index 1, the oldest record, can be read. Field -1 returns all nine fields joined by 0x02;
// any other field outside 1 to 9 gives an empty text. Nothing is removed from the stack.
std::string SQL_ErrorStr(int32_t index, int32_t field) try {
    const auto& stack = S().errorStack;
    if (index != 1 || stack.empty()) return {};
    if (field != -1) return OldestField(field);
    std::string whole;
    for (size_t i = 0; i < 9; ++i) {
        if (i) whole += '\x02';
        whole += stack.front()[i];
    }
    return whole;
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorStr");
}

// This reader and the ones below look at the oldest record without removing it, so they describe
// the same error until it is cleared.
int32_t SQL_ErrorDatabaseNumber() try { return NumericField(1); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorDatabaseNumber");
}
int32_t SQL_ErrorStatementNumber() try { return NumericField(2); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorStatementNumber");
}
int32_t SQL_ErrorColumnNumber() try { return NumericField(3); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorColumnNumber");
}
int32_t SQL_ErrorNumber() try { return NumericField(5); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorNumber");
}
int32_t SQL_ErrorNativeCode() try { return NumericField(7); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorNativeCode");
}
std::string SQL_ErrorFuncName() try { return OldestField(4); } catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorFuncName");
}
std::string SQL_State() try { return OldestField(6); } catch (...) {
    return odx::ExportFailed<std::string>("SQL_State");
}
std::string SQL_ErrorText() try { return OldestField(8); } catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorText");
}
std::string SQL_ErrorTime() try { return OldestField(9); } catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorTime");
}
int32_t SQL_ErrorFunction() try { return 0; } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorFunction");
}

int32_t SQL_ErrorClearOne() try {
    TraceEnter("SQL_ErrorClearOne");
    State& s = S();
    if (s.errorStack.empty()) return TraceLeave(0);
    s.errorStack.pop_front();
    // The count is kept apart from the deque and must change with it, because the limit and the
    // loops test both.
    s.errorCount--;
    return TraceLeave(1);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorClearOne");
}

int32_t SQL_ErrorClearAll() try {
    TraceEnter("SQL_ErrorClearAll");
    State& s = S();
    // Read before the reset, since the number of cleared errors is the return value.
    int32_t had = s.errorCount;
    s.errorStack.clear();
    s.errorCount = 0;
    return TraceLeave(had);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorClearAll");
}

std::string SQL_ErrorQuickOne() try {
    TraceEnter("SQL_ErrorQuickOne");
    const auto& stack = S().errorStack;
    if (stack.empty()) return TraceLeaveText({});
    const ErrorRecord& r = stack.front();
    std::string line(81, ' ');
    // Fields are written left to right, so a long one is overwritten by its right neighbour: the
    // function name starts at column 14 and keeps at most 25 characters before column 39.
    Overwrite(line, 1, "[" + r[8] + "]");
    Overwrite(line, 14, r[3]);
    Overwrite(line, 39, r[0]);
    Overwrite(line, 43, r[1]);
    Overwrite(line, 47, r[2]);
    Overwrite(line, 51, r[4]);
    Overwrite(line, 62, r[5]);
    Overwrite(line, 68, r[6]);
    Overwrite(line, 79, "--");
    // The message is appended, not overlaid, so it begins at column 82 and keeps its full length.
    line += r[7];
    // r refers to the front record, which this call destroys, so every field must have been copied
    // into line by now.
    SQL_ErrorClearOne();
    return TraceLeaveText(line);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorQuickOne");
}

std::string SQL_ErrorQuickAll() try {
    TraceEnter("SQL_ErrorQuickAll");
    const std::string separator = TextOption(10);
    std::string all;
    bool first = true;
    // The count and the stack move together; testing both guards against a stuck loop.
    while (S().errorCount != 0 && !S().errorStack.empty()) {
        if (!first) all += separator;
        first = false;
        // Each call also removes the record it formats, which moves the loop on and leaves the
        // stack empty at the end.
        all += SQL_ErrorQuickOne();
    }
    return TraceLeaveText(all);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorQuickAll");
}

std::string SQL_ErrorIgnore(int32_t database, int32_t statement, std::string states) try {
    TraceEnter("SQL_ErrorIgnore" + LabelDb(database) + "," + LabelStmt(statement) + ", " + states);
    State& s = S();
    if (database < 1 || database > s.maxDatabase || statement < -1 || statement > s.maxStatement ||
        database >= static_cast<int32_t>(s.ignoreLists.size())) {
        RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_ErrorIgnore");
        return TraceLeaveText({});
    }
    auto& row = s.ignoreLists[database];
    // Slot 0 belongs to statement -1, the list for the whole database, and statement n uses slot n
    // + 1. Ignored looks records up with the same offset.
    size_t i = static_cast<size_t>(statement + 1);
    if (i >= row.size()) return TraceLeaveText({});
    std::string previous = row[i];
    // The new list replaces the old one, which is returned so that the caller can restore it. An
    // empty text ends the filtering for this slot.
    row[i] = states;
    return TraceLeaveText(previous);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_ErrorIgnore");
}

// 0 and 1 are SQL_SUCCESS and SQL_SUCCESS_WITH_INFO. True is -1 here, as in SQL_Error.
int32_t SQL_Okay(int32_t code) try { return (code == 0 || code == 1) ? -1 : 0; } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Okay");
}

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
    if (stack.empty() || field < 1 || field > 9) return {};
    return stack.front()[field - 1];
}

int32_t NumericField(int32_t field) {
    std::string text = OldestField(field);
    double v = std::nearbyint(std::strtod(text.c_str(), nullptr));
    if (!(v >= INT32_MIN)) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

void Overwrite(std::string& line, size_t column, const std::string& value) {
    size_t at = column - 1;
    if (at >= line.size()) return;
    line.replace(at, std::min(value.size(), line.size() - at), value.substr(0, line.size() - at));
}

}  // namespace

int32_t SQL_ErrorCount() {
    return S().errorCount;
}

int32_t SQL_Error() {
    return S().errorCount != 0 ? -1 : 0;
}

std::string SQL_ErrorStr(int32_t index, int32_t field) {
    const auto& stack = S().errorStack;
    if (index != 1 || stack.empty()) return {};
    if (field != -1) return OldestField(field);
    std::string whole;
    for (size_t i = 0; i < 9; ++i) {
        if (i) whole += '\x02';
        whole += stack.front()[i];
    }
    return whole;
}

int32_t SQL_ErrorDatabaseNumber() {
    return NumericField(1);
}
int32_t SQL_ErrorStatementNumber() {
    return NumericField(2);
}
int32_t SQL_ErrorColumnNumber() {
    return NumericField(3);
}
int32_t SQL_ErrorNumber() {
    return NumericField(5);
}
int32_t SQL_ErrorNativeCode() {
    return NumericField(7);
}
std::string SQL_ErrorFuncName() {
    return OldestField(4);
}
std::string SQL_State() {
    return OldestField(6);
}
std::string SQL_ErrorText() {
    return OldestField(8);
}
std::string SQL_ErrorTime() {
    return OldestField(9);
}
int32_t SQL_ErrorFunction() {
    return 0;
}

int32_t SQL_ErrorClearOne() {
    TraceEnter("SQL_ErrorClearOne");
    State& s = S();
    if (s.errorStack.empty()) return TraceLeave(0);
    s.errorStack.pop_front();
    s.errorCount--;
    return TraceLeave(1);
}

int32_t SQL_ErrorClearAll() {
    TraceEnter("SQL_ErrorClearAll");
    State& s = S();
    int32_t had = s.errorCount;
    s.errorStack.clear();
    s.errorCount = 0;
    return TraceLeave(had);
}

std::string SQL_ErrorQuickOne() {
    TraceEnter("SQL_ErrorQuickOne");
    const auto& stack = S().errorStack;
    if (stack.empty()) return TraceLeaveText({});
    const ErrorRecord& r = stack.front();
    std::string line(81, ' ');
    Overwrite(line, 1, "[" + r[8] + "]");
    Overwrite(line, 14, r[3]);
    Overwrite(line, 39, r[0]);
    Overwrite(line, 43, r[1]);
    Overwrite(line, 47, r[2]);
    Overwrite(line, 51, r[4]);
    Overwrite(line, 62, r[5]);
    Overwrite(line, 68, r[6]);
    Overwrite(line, 79, "--");
    line += r[7];
    SQL_ErrorClearOne();
    return TraceLeaveText(line);
}

std::string SQL_ErrorQuickAll() {
    TraceEnter("SQL_ErrorQuickAll");
    const std::string separator = TextOption(10);
    std::string all;
    bool first = true;
    // The count and the stack move together; testing both guards against a stuck loop.
    while (S().errorCount != 0 && !S().errorStack.empty()) {
        if (!first) all += separator;
        first = false;
        all += SQL_ErrorQuickOne();
    }
    return TraceLeaveText(all);
}

std::string SQL_ErrorIgnore(int32_t database, int32_t statement, std::string states) {
    TraceEnter("SQL_ErrorIgnore" + LabelDb(database) + "," + LabelStmt(statement) + ", " + states);
    State& s = S();
    if (database < 1 || database > s.maxDatabase || statement < -1 || statement > s.maxStatement ||
        database >= static_cast<int32_t>(s.ignoreLists.size())) {
        RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_ErrorIgnore");
        return TraceLeaveText({});
    }
    auto& row = s.ignoreLists[database];
    size_t i = static_cast<size_t>(statement + 1);
    if (i >= row.size()) return TraceLeaveText({});
    std::string previous = row[i];
    row[i] = states;
    return TraceLeaveText(previous);
}

int32_t SQL_Okay(int32_t code) {
    return (code == 0 || code == 1) ? -1 : 0;
}

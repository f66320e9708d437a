// SPDX-License-Identifier: Apache-2.0
// Entry lines of the data-path exports.
#include "statements/call_trace.h"

namespace odx {

// Builds the trace line that marks entry to an export, joining its name with labels for the
// database, statement and column it was given. Each function tests Tracing() before it joins any
// text, then hands the finished line to TraceEnter.
void EnterDb(const char* name, int32_t database) {
    if (Tracing()) TraceEnter(name + LabelDb(database));
}

void EnterStmt(const char* name, int32_t database, int32_t statement) {
    if (Tracing()) TraceEnter(name + LabelDb(database) + "," + LabelStmt(statement));
}

void EnterCol(const char* name, int32_t database, int32_t statement, int32_t column) {
    if (Tracing())
        TraceEnter(name + LabelDb(database) + "," + LabelStmt(statement) + "," + LabelCol(column));
}

void EnterDbWith(const char* name, int32_t database, const std::string& tail) {
    if (Tracing()) TraceEnter(name + LabelDb(database) + tail);
}

void EnterStmtWith(const char* name, int32_t database, int32_t statement, const std::string& tail) {
    if (Tracing()) TraceEnter(name + LabelDb(database) + "," + LabelStmt(statement) + tail);
}

}  // namespace odx

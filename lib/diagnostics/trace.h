// SPDX-License-Identifier: Apache-2.0
// Internal trace-log calls made by every export (entry, exit, lines in between). All of them
// do nothing when tracing is off, so callers need not test the state first.
#pragma once

#include <cstdint>
#include <string>

namespace odx {

bool Tracing();
void TraceLine(const std::string& text);         // one line at the current depth
void TraceDetail(const char* call, int32_t rc);  // "<call> r<rc>", only in detailed mode
void TraceEnter(const std::string& text);        // ">" + text, then depth + 1
int32_t TraceLeave(int32_t result);              // "<" + result; returns result
uint32_t TraceLeaveU(uint32_t result);
double TraceLeaveF(double result);
std::string TraceLeaveText(std::string result);  // "<" + text + "<"

// Argument labels as the entry lines write them.
std::string LabelDb(int32_t n);    // " DB " + n
std::string LabelStmt(int32_t n);  // " Stmt " + n
std::string LabelCol(int32_t n);   // " Col " + n

}  // namespace odx

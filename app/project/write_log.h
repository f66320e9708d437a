// SPDX-License-Identifier: Apache-2.0
// The project log, path2root + sname + ".log": one dated line per notable action (training,
// removal, back-ups, maintenance).
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Appends "MM-DD-YYYY hh:mm:ss " + text + "\r\n" to the open project's log. Always 0. A log that
// cannot be written is said once per run (command), on standard error and in the pane; the
// command itself goes on.
int32_t WriteLog(const std::string& text);

// A new command begins: its first failing log line is said again.
void ResetLogWarning();

}  // namespace tav

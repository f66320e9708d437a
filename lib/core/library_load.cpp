// SPDX-License-Identifier: Apache-2.0
// Load and unload of the shared library. Loading does nothing; unloading warns (option 24)
// about a missing shutdown and unread errors, then closes the trace file and frees a
// remaining environment handle.
#include "core/state.h"
#include "diagnostics/trace.h"
#include "diagnostics/trace_file.h"
#include "odelix.h"

namespace odx {

namespace {

void Unload() {
    State& s = S();
    if (IntOption(24)) {
        s.textOptions[10] = "\r\r";
        if (s.env != SQL_NULL_HENV) {
            SQL_MsgBox(
                "ERROR: " + TextOption(2) + " is ending, but SQL_Shutdown has not been performed!",
                0);
            TraceLine("ERROR: ENDING WITHOUT SQL_SHUTDOWN");
        }
        if (!s.errorStack.empty()) {
            TraceLine(std::to_string(s.errorCount) + " UNHANDLED ERRORS");
            SQL_MsgBox("PROGRAM IS ENDING WITH UNHANDLED ERRORS:\r\r" + SQL_ErrorQuickAll(), 0);
        }
    }
    TraceLine("Freeing Env Handle.  Done.");
    CloseTraceFile();
    if (s.env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, s.env);
        s.env = SQL_NULL_HENV;
    }
}

__attribute__((destructor)) void LibraryUnload() {
    // Nothing may escape into the program's exit.
    try {
        Unload();
    } catch (...) {
    }
}

}  // namespace

}  // namespace odx

// SPDX-License-Identifier: Apache-2.0
// Where the trace log lives on this platform and how the library lets go of it.
#pragma once

#include <string>

namespace odx {

// Maps a trace file name in the library's own notation to a path: a leading "\" (or a drive
// letter and "\") means the root of the current drive, which is $TMPDIR (else /tmp) here;
// every other "\" is a folder separator.
std::string TraceFilePath(const std::string& name);

void CloseTraceFile();  // closes the file, tracing state untouched
void TraceOff();        // state off, depth 0, file left open (shutdown)

}  // namespace odx

// SPDX-License-Identifier: Apache-2.0
// Ctrl-C and SIGTERM on the command line: the first one asks the running command to end
// cleanly (its open batch rolled back, scratch folders and half-written logs removed), and the
// program then exits 130 or 143; a second one ends the process at once.
#pragma once

namespace cli {

void InstallInterruptHandlers();

// 128 + the signal that asked the program to end, or 0 when none did.
int InterruptedStatus();

}  // namespace cli

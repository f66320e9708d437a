// SPDX-License-Identifier: Apache-2.0
// Named moments at which a test can have the program killed (TAVOLIN_KILL_AT=name sends it
// SIGKILL there), so that what a crash at that moment leaves behind can be checked.
#pragma once

namespace tav {

void KillPoint(const char* name);

}  // namespace tav

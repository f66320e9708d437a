// SPDX-License-Identifier: Apache-2.0
#include "ui/kill_point.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace tav {

// Raises SIGKILL when the name equals the environment value, which is read once, at the first
// call.
void KillPoint(const char* name) {
    static const char* const wanted = std::getenv("TAVOLIN_KILL_AT");
    if (wanted && std::strcmp(wanted, name) == 0) std::raise(SIGKILL);
}

}  // namespace tav

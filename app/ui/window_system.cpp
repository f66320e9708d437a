// SPDX-License-Identifier: Apache-2.0
#include "ui/window_system.h"

#include "ui/headless_window_system.h"

namespace tav {

namespace {

// Hands out the installed window system, or a headless one built on the first call that finds none
// installed.
WindowSystem* installed = nullptr;

}  // namespace

WindowSystem& Ws() {
    if (installed) return *installed;
    static HeadlessWindowSystem fallback;
    return fallback;
}

void SetWindowSystem(WindowSystem* ws) {
    installed = ws;
}

}  // namespace tav

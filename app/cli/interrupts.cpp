// SPDX-License-Identifier: Apache-2.0
#include "cli/interrupts.h"

#include <signal.h>

#include "ui/progress.h"

namespace cli {
namespace {

void OnSignal(int signal) {
    if (tav::InterruptSignal() != 0) {
        // Asked twice: the user wants out now, whatever is left behind.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    tav::RequestInterrupt(signal);
}

}  // namespace

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read from a terminal or pipe returns, so that it notices the request.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM}) {
        // A signal the caller ignores (a background job of a shell, nohup) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int InterruptedStatus() {
    const int signal = tav::InterruptSignal();
    return signal != 0 ? 128 + signal : 0;
}

}  // namespace cli

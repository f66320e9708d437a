// SPDX-License-Identifier: Apache-2.0
// The handler only records the signal and wakes the watcher thread through a pipe; the
// watcher, free to call what a handler may not, silences standard output and cancels the
// statement that is running, so that a long batch store or recomputation ends at once.
#include "cli/interrupts.h"

#include <fcntl.h>
#include <odelix.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "ui/progress.h"

namespace cli {
namespace {

int gWake[2] = {-1, -1};

void OnSignal(int signal) {
    if (tav::InterruptSignal() != 0) {
        // Asked twice: the user wants out now, whatever is left behind.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const int saved = errno;
    tav::RequestInterrupt(signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gWake[1], &byte, 1);
    errno = saved;
}

void SilenceStandardOutput() {
    // What was printed before the signal goes out; nothing printed after it does (the
    // partial report of an unfinished run would read as a result).
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
}

void Watch() {
    char byte = 0;
    while (::read(gWake[0], &byte, 1) < 0 && errno == EINTR) {
    }
    SilenceStandardOutput();
    // The statement running now fails, and the command rolls its batch back; the program
    // starts no new one once the signal is recorded.
    SQL_CancelStatement(-1, -1);
}

}  // namespace

void InstallInterruptHandlers() {
    if (::pipe2(gWake, O_CLOEXEC) != 0) gWake[0] = gWake[1] = -1;
    if (gWake[0] >= 0) {
        // The watcher never ends on its own before the process does.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);  // the signals go to the main thread
        std::thread(Watch).detach();
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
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

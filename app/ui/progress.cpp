// SPDX-License-Identifier: Apache-2.0
#include "ui/progress.h"

#include <algorithm>
#include <csignal>

#include "ui/window_system.h"

namespace tav {

namespace {

// Shared by every progress window and never reset: a new window whose first position repeats
// the previous window's last one keeps its bar at 0.
int32_t lastPosition = 0;
bool stopRequested = false;
volatile std::sig_atomic_t interruptSignal = 0;

}  // namespace

int32_t PROGRESS_INIT(int32_t /*owner*/, const std::string& caption) {
    return Ws().ProgressCreate(caption);
}

void PROGRESS_SET(int32_t handle, int32_t percent, const std::string& status) {
    const int32_t position = std::clamp(percent, 0, 100);
    if (position != lastPosition) {
        Ws().ProgressSetBar(handle, position);
        lastPosition = position;
    }
    Ws().ProgressSetStatus(handle, status);
}

void PROGRESS_SHUTDOWN(int32_t handle) {
    Ws().ProgressDestroy(handle);
}

void RequestStop(bool stop) {
    stopRequested = stop;
}

bool StopRequested() {
    return stopRequested;
}

void RequestInterrupt(int signal) {
    interruptSignal = signal;
}

int InterruptSignal() {
    return interruptSignal;
}

int32_t PROGESS_IS_CANCELLED(int32_t handle) {
    if (stopRequested || interruptSignal != 0) return 1;
    if (!Ws().ProgressExists(handle) || !Ws().ProgressVisible(handle)) return 1;
    return Ws().ProgressCancelMark(handle) == "cancel" ? 1 : 0;
}

}  // namespace tav

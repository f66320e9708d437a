// SPDX-License-Identifier: Apache-2.0
// The progress window of long operations: a caption, a status line, a bar from 0 to 100 and a
// Cancel button that only marks the window. The caller pumps messages between updates and polls
// PROGESS_IS_CANCELLED between work items.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Creates and shows the window; the result is its handle. Every caller passes 0 as owner.
int32_t PROGRESS_INIT(int32_t owner, const std::string& caption);

// Moves the bar to `percent` limited to 0..100 (only when that differs from the last position
// sent by any progress window of the process) and always shows `status`.
void PROGRESS_SET(int32_t handle, int32_t percent, const std::string& status);

void PROGRESS_SHUTDOWN(int32_t handle);

// 1 when Cancel was pressed, or the window was closed or is hidden, or the handle names no
// window, or a stop was requested; 0 otherwise. (The name's spelling is the exported one.)
int32_t PROGESS_IS_CANCELLED(int32_t handle);

// The user asked to stop whatever runs (closing the window during a run): from now on every
// progress window counts as cancelled, so the running operation ends as after Cancel.
void RequestStop(bool stop);
bool StopRequested();

// A signal asked the process to end (SIGINT, SIGTERM): every progress window counts as
// cancelled, and the running operation rolls its open batch back instead of committing it and
// leaves no half-written file. Safe to call from a signal handler. 0 when none arrived.
void RequestInterrupt(int signal);
int InterruptSignal();

}  // namespace tav

using tav::PROGESS_IS_CANCELLED;
using tav::PROGRESS_INIT;
using tav::PROGRESS_SET;
using tav::PROGRESS_SHUTDOWN;

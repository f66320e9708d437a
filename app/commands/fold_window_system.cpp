// SPDX-License-Identifier: Apache-2.0
#include "commands/fold_window_system.h"

#include "ui/progress.h"

namespace tav {

FoldWindowSystem::FoldWindowSystem(WindowSystem& real, int32_t progress, int32_t folds)
    : real_(real),
      progress_(progress),
      folds_(folds > 0 ? folds : 1),
      dialog_(SetScoringOptionsDialogHook(nullptr)) {
    SetWindowSystem(this);
}

FoldWindowSystem::~FoldWindowSystem() {
    SetWindowSystem(&real_);
    SetScoringOptionsDialogHook(std::move(dialog_));
}

void FoldWindowSystem::Step(const std::string& text) {
    lead_ = text.substr(0, text.find(':'));
    real_.ProgressSetBar(progress_, steps_ * 100 / (2 * folds_));
    ++steps_;
    real_.ProgressSetStatus(progress_, text);
    real_.PumpMessages();
}

bool FoldWindowSystem::Cancelled() const {
    return StopRequested() || !real_.ProgressExists(progress_) ||
           !real_.ProgressVisible(progress_) || real_.ProgressCancelMark(progress_) == "cancel";
}

int FoldWindowSystem::MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                                 Icon icon) {
    // Once the cross-validation is cancelled, a step's own note that its group stopped short
    // tells nothing the cross-validation's end does not say.
    if (Cancelled() && buttons == Buttons::Ok && icon == Icon::Information) return kIdOk;
    return real_.MessageBox(text, title, buttons, icon);
}

void FoldWindowSystem::PumpMessages() {
    real_.PumpMessages();
}

void FoldWindowSystem::SetPointer(Pointer pointer) {
    real_.SetPointer(pointer);
}

int32_t FoldWindowSystem::ProgressCreate(const std::string&) {
    return progress_;
}

bool FoldWindowSystem::ProgressExists(int32_t) const {
    return real_.ProgressExists(progress_);
}

bool FoldWindowSystem::ProgressVisible(int32_t) const {
    return real_.ProgressVisible(progress_);
}

// The bar counts the folds' steps; a step's own percentages would send it back and forth.
void FoldWindowSystem::ProgressSetBar(int32_t, int32_t) {}

void FoldWindowSystem::ProgressSetStatus(int32_t, const std::string& text) {
    real_.ProgressSetStatus(progress_, lead_.empty() ? text : lead_ + ": " + text);
}

std::string FoldWindowSystem::ProgressCancelMark(int32_t) const {
    return real_.ProgressCancelMark(progress_);
}

// The window stays for the next step; the cross-validation closes it at its end.
void FoldWindowSystem::ProgressDestroy(int32_t) {}

}  // namespace tav

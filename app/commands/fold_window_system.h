// SPDX-License-Identifier: Apache-2.0
// The window-system layer the folds of a desktop cross-validation run under: their training and
// scoring reports go to a buffer instead of the user's pane, and every progress window they open
// is the one progress window of the cross-validation, so its Cancel stops whichever step runs.
// Message boxes, pumping and the pointer go to the real layer; the scoring options dialog is put
// aside, since the folds score with the options given.
#pragma once

#include <cstdint>
#include <string>

#include "scoring/score_essays.h"
#include "ui/headless_window_system.h"

namespace tav {

class FoldWindowSystem : public HeadlessWindowSystem {
  public:
    // `progress` is a progress window of `real`, open for the whole cross-validation of `folds`
    // folds. Installs itself as the layer in use; the destructor puts `real` and the dialog back.
    FoldWindowSystem(WindowSystem& real, int32_t progress, int32_t folds);
    ~FoldWindowSystem() override;
    FoldWindowSystem(const FoldWindowSystem&) = delete;
    FoldWindowSystem& operator=(const FoldWindowSystem&) = delete;

    // One step of the cross-validation ("fold 2 of 5: training on 16 essays"): shown, and the
    // bar moved on by a step (two per fold).
    void Step(const std::string& text);
    // The user pressed Cancel or closed the window, or the program asked everything to stop.
    bool Cancelled() const;

    int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon) override;
    void PumpMessages() override;
    void SetPointer(Pointer pointer) override;
    bool PaneBounded() const override { return false; }
    int32_t ProgressCreate(const std::string& caption) override;
    bool ProgressExists(int32_t handle) const override;
    bool ProgressVisible(int32_t handle) const override;
    void ProgressSetBar(int32_t handle, int32_t position) override;
    void ProgressSetStatus(int32_t handle, const std::string& text) override;
    std::string ProgressCancelMark(int32_t handle) const override;
    void ProgressDestroy(int32_t handle) override;

  private:
    WindowSystem& real_;
    int32_t progress_;
    int32_t folds_;
    int32_t steps_ = 0;
    std::string lead_;  // "fold 2 of 5", put before the steps' own status lines
    ScoringOptionsDialogHook dialog_;
};

}  // namespace tav

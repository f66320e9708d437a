// SPDX-License-Identifier: Apache-2.0
// The window-system layer the teacher's loop retrains and re-ranks under after every key press:
// the recomputation's report lines and progress windows stay out of sight (a flash of windows
// per essay graded helps nobody), while message boxes, pumping and the pointer go to the real
// layer, and the scoring options dialog is put aside.
#pragma once

#include "scoring/score_essays.h"
#include "ui/headless_window_system.h"

namespace tav {

class QuietWindowSystem : public HeadlessWindowSystem {
  public:
    // Installs itself as the layer in use; the destructor puts `real` and the dialog back.
    explicit QuietWindowSystem(WindowSystem& real);
    ~QuietWindowSystem() override;
    QuietWindowSystem(const QuietWindowSystem&) = delete;
    QuietWindowSystem& operator=(const QuietWindowSystem&) = delete;

    int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon) override;
    void PumpMessages() override { real_.PumpMessages(); }
    void SetPointer(Pointer pointer) override { real_.SetPointer(pointer); }
    bool PaneBounded() const override { return false; }

  private:
    WindowSystem& real_;
    ScoringOptionsDialogHook dialog_;
};

}  // namespace tav

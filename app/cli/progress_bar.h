// SPDX-License-Identifier: Apache-2.0
// The text progress bar that tavolin-cli draws on standard error while a long operation runs,
// in place of the progress window; drawn only when standard error is a terminal.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace cli {

// One line of the bar: "[#####.....]  42% caption", at most `width` characters (the caption is
// cut to fit).
std::string ProgressBarLine(int percent, const std::string& caption, int width);

// Draws the bar of the one progress window shown at a time, rewriting one terminal line with
// "\r". Does nothing when the stream is not a terminal.
class TerminalProgress {
  public:
    explicit TerminalProgress(std::FILE* stream);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool Active() const { return enabled_; }
    void Show(const std::string& caption);
    void SetPercent(int percent);
    void SetCaption(const std::string& caption);
    // Removes the bar's line so that the next message starts on a clean line; the bar comes
    // back with the next update.
    void Clear();
    // Removes the bar until the next Show.
    void Hide();

  private:
    void Draw(bool force);

    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
    int percent_ = 0;
    std::string caption_;
    std::string lastLine_;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace cli

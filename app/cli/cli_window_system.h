// SPDX-License-Identifier: Apache-2.0
// The window-system layer of tavolin-cli: the headless realisation with the pane echoed to
// standard output, message boxes written to standard error and answered by the command line
// (confirmations only with --yes), and the progress window drawn as a bar on a terminal.
#pragma once

#include "cli/progress_bar.h"
#include "ui/headless_window_system.h"

namespace cli {

class CliWindowSystem : public tav::HeadlessWindowSystem {
  public:
    // yes: answer OK or Yes to every confirmation instead of refusing it.
    explicit CliWindowSystem(bool yes);

    // A confirmation was refused for want of --yes.
    bool Refused() const { return refused_; }
    // An error was shown (a database failure among them): the command did not do its work.
    bool Failed() const { return failed_; }

    int MessageBox(const std::string& text, const std::string& title, tav::Buttons buttons,
                   tav::Icon icon) override;
    int32_t ProgressCreate(const std::string& caption) override;
    void ProgressSetBar(int32_t handle, int32_t position) override;
    void ProgressSetStatus(int32_t handle, const std::string& text) override;
    void ProgressDestroy(int32_t handle) override;
    // The pane is standard output: every report goes out whole, nothing is kept.
    bool PaneBounded() const override { return false; }
    int32_t PaneLength() const override { return 0; }
    void PaneAppend(const std::string& text) override;

  private:
    bool yes_;
    bool refused_ = false;
    bool failed_ = false;
    TerminalProgress bar_;
};

// Writes a message of the command line itself to standard error, clear of the progress bar.
void Message(const std::string& text);

}  // namespace cli

// SPDX-License-Identifier: Apache-2.0
#include "cli/cli_window_system.h"

#include <cstdio>

#include "cli/report_output.h"
#include "ui/pane_text.h"
#include "ui/shell_state.h"

namespace cli {

namespace {

// The message texts use CR LF inside; a terminal wants plain line feeds.
std::string Lines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A carriage return is dropped just before a line feed; elsewhere inside the text it
        // stays. With the trimming below, "a\r\nb\r\n" becomes "a\nb".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

// The answer to confirmations is settled here, once for the object's life, and handed to the base
// class. MessageBox later reports what the base class returns.
CliWindowSystem::CliWindowSystem(bool yes) : yes_(yes), bar_(stderr) {
    SetDefaultAnswer(yes ? tav::kIdOk : tav::kIdCancel);
}

int CliWindowSystem::MessageBox(const std::string& text, const std::string& title,
                                tav::Buttons buttons, tav::Icon icon) {
    // The bar is cleared and pending report text flushed before the message is written, so that on
    // a terminal showing both streams the message follows the reports it belongs to.
    bar_.Clear();
    std::fflush(stdout);
    const std::string who = title.empty() ? std::string(tav::kProgramName) : title;
    std::fprintf(stderr, "%s: %s\n", who.c_str(), Lines(text).c_str());
    const int answer = tav::HeadlessWindowSystem::MessageBox(text, title, buttons, icon);
    // The icon alone decides this, so an error that also asks a question can set both failed_ and
    // refused_.
    if (icon == tav::Icon::Error) failed_ = true;
    // A box with just an OK button asks nothing: it prints no answer and does not count as
    // refused, even without --yes.
    if (buttons != tav::Buttons::Ok) {
        if (yes_) {
            std::fprintf(stderr, "%s: answered %s (--yes)\n", who.c_str(),
                         answer == tav::kIdYes ? "Yes" : "OK");
        } else {
            refused_ = true;
            std::fprintf(stderr, "%s: refused; run again with --yes to confirm\n", who.c_str());
        }
    }
    std::fflush(stderr);
    return answer;
}

// The base class issues the handle and is told of each progress call first; the bar on the
// terminal then mirrors it.
int32_t CliWindowSystem::ProgressCreate(const std::string& caption) {
    const int32_t handle = tav::HeadlessWindowSystem::ProgressCreate(caption);
    bar_.Show(caption);
    return handle;
}

void CliWindowSystem::ProgressSetBar(int32_t handle, int32_t position) {
    tav::HeadlessWindowSystem::ProgressSetBar(handle, position);
    bar_.SetPercent(position);
}

void CliWindowSystem::ProgressSetStatus(int32_t handle, const std::string& text) {
    tav::HeadlessWindowSystem::ProgressSetStatus(handle, text);
    bar_.SetCaption(text);
}

void CliWindowSystem::ProgressDestroy(int32_t handle) {
    tav::HeadlessWindowSystem::ProgressDestroy(handle);
    // The bar knows no handles. Destroying one window hides it even if another was created in the
    // meantime.
    bar_.Hide();
}

void CliWindowSystem::PaneAppend(const std::string& text) {
    // A report line must not land behind the bar on a terminal that shows both streams.
    bar_.Clear();
    WriteReport(tav::PaneForm(text));
}

void Message(const std::string& text) {
    // Without this flush, buffered report text could appear after a message that was written
    // later.
    std::fflush(stdout);
    std::fprintf(stderr, "tavolin-cli: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace cli

// SPDX-License-Identifier: Apache-2.0
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace cli {

namespace {

// Keeps one terminal line current: the setters store the new state and call Draw, which formats it
// and writes it after a carriage return. lastLine_ remembers what is on screen, so that Draw can
// cover a longer old line and Clear can blank it. Draw does nothing before Show or after Hide, or
// when the stream is no terminal.
constexpr int kBarCells = 30;

int TerminalWidth(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

// For 42, filled is 42 * 30 / 100 = 12, giving 12 '#', 18 '.' and three spaces before "42% ". The
// clamp keeps the number to three digits, so the unsigned 5 - size() cannot wrap. A width of 0 or
// less means no cut.
std::string ProgressBarLine(int percent, const std::string& caption, int width) {
    percent = std::clamp(percent, 0, 100);
    int filled = percent * kBarCells / 100;
    const std::string number = std::to_string(percent);
    std::string line;
    line.reserve(kBarCells + 8 + caption.size());
    line.append(1, '[').append(filled, '#').append(kBarCells - filled, '.').append(1, ']');
    line.append(5 - number.size(), ' ').append(number).append("% ").append(caption);
    if (width > 0 && static_cast<int>(line.size()) > width) line.resize(width);
    return line;
}

TerminalProgress::TerminalProgress(std::FILE* stream)
    : stream_(stream), enabled_(isatty(fileno(stream)) == 1) {}

TerminalProgress::~TerminalProgress() {
    Hide();
}

void TerminalProgress::Show(const std::string& caption) {
    caption_ = caption;
    percent_ = 0;
    shown_ = true;
    Draw(true);
}

// A new percentage is drawn at once; a repeated one is subject to Draw's time limit.
void TerminalProgress::SetPercent(int percent) {
    bool changed = percent != percent_;
    percent_ = percent;
    Draw(changed);
}

void TerminalProgress::SetCaption(const std::string& caption) {
    caption_ = caption;
    Draw(false);
}

void TerminalProgress::Clear() {
    if (!enabled_ || lastLine_.empty()) return;
    std::fprintf(stream_, "\r%s\r", std::string(lastLine_.size(), ' ').c_str());
    std::fflush(stream_);
    lastLine_.clear();
}

void TerminalProgress::Hide() {
    Clear();
    shown_ = false;
}

void TerminalProgress::Draw(bool force) {
    if (!enabled_ || !shown_) return;
    // A caption changes with every essay; redrawing a few times a second is enough to read.
    auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    // Control bytes of a file name would move the cursor.
    std::string caption = caption_;
    for (char& c : caption) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    std::string line = ProgressBarLine(percent_, caption, TerminalWidth(stream_) - 1);
    // If the old line had 60 characters and the new one has 50, ten spaces wipe out the rest.
    std::string pad(lastLine_.size() > line.size() ? lastLine_.size() - line.size() : 0, ' ');
    std::fprintf(stream_, "\r%s%s", line.c_str(), pad.c_str());
    std::fflush(stream_);
    lastLine_ = line;
}

}  // namespace cli

// SPDX-License-Identifier: Apache-2.0
#include "cli/report_output.h"

#include <cstdio>

#include "ui/progress.h"

namespace cli {

namespace {

// Two flags shared by the whole program decide whether WriteReport stays silent, passes its text
// unchanged or drops the CR of each CR LF; WriteJson heeds neither.
bool gCrLf = false;
bool gShown = true;

void Write(const std::string& text) {
    // After Ctrl-C or SIGTERM nothing more goes out: what follows would be the report of a run
    // that did not finish (the signal's watcher also closes the stream itself).
    if (tav::InterruptSignal() != 0) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void SetReportLineEnds(bool crlf) {
    gCrLf = crlf;
}

void SetReportsShown(bool shown) {
    gShown = shown;
}

void WriteReport(const std::string& paneText) {
    if (!gShown || paneText.empty()) return;
    if (gCrLf) {
        Write(paneText);
        return;
    }
    std::string text;
    text.reserve(paneText.size());
    for (std::size_t i = 0; i < paneText.size(); ++i) {
        // A CR with no LF after it is kept, so "a\r\nb\r" becomes "a\nb\r".
        if (paneText[i] == '\r' && i + 1 < paneText.size() && paneText[i + 1] == '\n') continue;
        text += paneText[i];
    }
    Write(text);
}

void WriteJson(const std::string& document) {
    Write(document);
}

}  // namespace cli

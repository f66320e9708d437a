// SPDX-License-Identifier: Apache-2.0
#include "project/write_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "project/project_info.h"
#include "text/number_text.h"
#include "ui/append_output.h"

namespace tav {

namespace {

// Set by the first warning and kept until ResetLogWarning, so a command with many log lines
// complains once.
bool warned = false;

void WarnOnce(const std::string& path, int error) {
    // Without an open project there is no log to miss.
    if (warned || gProject.sname.empty()) return;
    warned = true;
    const std::string text = "The project log " + path + " cannot be written (" +
                             std::strerror(error) + "); this command's steps are not logged.\r\n";
    // Flushed first so that earlier output comes before the warning when both streams share a
    // terminal.
    std::fflush(stdout);
    // The pane's text ends in CR LF; standard error gets the same text with those two characters
    // cut and a plain LF.
    std::fputs(text.substr(0, text.size() - 2).append("\n").c_str(), stderr);
    AppendOutput(text);
}

}  // namespace

void ResetLogWarning() {
    warned = false;
}

int32_t WriteLog(const std::string& text) {
    const std::string path = gProject.path2root + gProject.sname + ".log";
    const std::tm now = LocalTimeNow();
    const std::string line = DateText(now) + " " + TimeText(now) + " " + text + "\r\n";
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        WarnOnce(path, errno);
        return 0;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Saved at once, because fclose may change errno.
    const int error = errno;
    // Buffered data may fail only on closing, so fclose counts too. It stands first in the
    // condition so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !written) WarnOnce(path, written ? errno : error);
    return 0;
}

}  // namespace tav

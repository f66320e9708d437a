// SPDX-License-Identifier: Apache-2.0
// The trace log: one file written line by line without buffering, lines stamped and indented
// by call depth, and the SQL_Trace exports that switch it.
#include "diagnostics/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/state.h"
#include "diagnostics/clock.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace_file.h"
#include "diagnostics/visible_text.h"
#include "odelix.h"

namespace odx {

namespace {

void WriteRaw(const std::string& text) {
    int fd = S().traceFd;
    if (fd < 0) return;
    std::string line = text + "\r\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk must not stop the caller
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::string Banner(const char* what) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about "x" + string temporaries.
    std::string line = "[";
    line += ClockStamp();
    line += "] ";
    line += " ------------------------------ ";
    line += what;
    line += ClockDate();
    line += " @ ";
    line += ClockTime();
    return line;
}

bool OpenTraceFile() {
    State& s = S();
    CloseTraceFile();
    std::string path = TraceFilePath(TextOption(19));
    // The default lies in a shared /tmp: never through a planted link, never into a file another
    // user owns (it could read the log), never blocked by a FIFO put there; a new file is private.
    int fd = ::open(
        path.c_str(),
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (IntOption(22) ? O_APPEND : 0),
        0600);
    if (fd < 0) return false;
    struct stat st {};
    // Replacing truncates only once the file is known to be our own.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (!IntOption(22) && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    s.traceFd = fd;
    return true;
}

void StopTrace() {
    State& s = S();
    s.traceState = 0;
    s.traceDetailed = false;
    s.traceDepth = 0;
    WriteRaw(Banner("STOP TRACE  "));
    CloseTraceFile();
}

// Passwords in connection strings never reach the log: the value of every PWD= or PASSWORD=
// key (up to ";", a double quote or the end; a braced value up to its "}") becomes "***".
std::string MaskSecrets(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool boundary = i == 0 || text[i - 1] == ';' || text[i - 1] == '"' || text[i - 1] == ' ';
        if (!boundary) continue;
        size_t keyLength = 0;
        if (upper.compare(i, 4, "PWD=") == 0) keyLength = 4;
        if (upper.compare(i, 9, "PASSWORD=") == 0) keyLength = 9;
        if (!keyLength) continue;
        size_t start = i + keyLength, end = start;
        if (end < text.size() && text[end] == '{') {
            end = text.find('}', end);
            end = (end == std::string::npos) ? text.size() : end + 1;
        } else {
            while (end < text.size() && text[end] != ';' && text[end] != '"') ++end;
        }
        out += text.substr(copied, start - copied) + "***";
        copied = end;
        i = end > 0 ? end - 1 : 0;
    }
    return out + text.substr(copied);
}

}  // namespace

std::string TraceFilePath(const std::string& name) {
    std::string rest = name;
    bool rooted = false;
    // "X:\..." and "\..." both mean the root of the drive: the temporary folder here.
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        rest.erase(0, 2);
        rooted = true;
    }
    if (!rest.empty() && rest[0] == '\\') {
        rest.erase(0, 1);
        rooted = true;
    }
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (!rooted) return rest;
    const char* tmp = std::getenv("TMPDIR");
    std::string root = (tmp && *tmp) ? tmp : "/tmp";
    if (root.back() != '/') root += '/';
    return root + rest;
}

void CloseTraceFile() {
    State& s = S();
    if (s.traceFd >= 0) ::close(s.traceFd);
    s.traceFd = -1;
}

void TraceOff() {
    State& s = S();
    s.traceState = 0;
    s.traceDetailed = false;
    s.traceDepth = 0;
}

bool Tracing() {
    const State& s = S();
    return s.env != SQL_NULL_HENV && s.traceState != 0 && s.traceFd >= 0;
}

void TraceLine(const std::string& text) {
    if (!Tracing()) return;
    State& s = S();
    std::string line;
    if (IntOption(20)) {
        line += "[";
        line += ClockStamp();
        line += "] ";
    }
    if (IntOption(21)) {
        if (s.traceDepth > 0) {
            for (int32_t i = 0; i < s.traceDepth; ++i) line += " |   ";
        } else if (s.traceDepth < 0) {
            line += "* TRACE LEVEL ERROR *";
            s.traceDepth = 0;
        }
    }
    // An inverted range leaves the text as it is; recording that here would trace again.
    const int low = IntOption(25), high = IntOption(26);
    const std::string masked = MaskSecrets(text);
    std::string shown = high < low ? masked : VisibleText(masked, low, high);
    size_t start = shown.find_first_not_of(' ');
    line += (start == std::string::npos) ? std::string() : shown.substr(start);
    WriteRaw(line);
}

namespace {

// The exit line ("<" + result), one level up; mode 1 ends with the top-level call that was
// running when it started.
void Leave(const std::string& shown) {
    State& s = S();
    s.traceDepth--;
    TraceLine("<" + shown);
    if (s.traceDepth == 0 && s.traceState == 1) StopTrace();
}

}  // namespace

void TraceDetail(const char* call, int32_t rc) {
    if (!Tracing() || !S().traceDetailed) return;
    TraceLine(std::string(call) + " r" + std::to_string(rc));
}

void TraceEnter(const std::string& text) {
    if (!Tracing()) return;
    TraceLine(">" + text);
    S().traceDepth++;
}

int32_t TraceLeave(int32_t result) {
    if (Tracing()) Leave(std::to_string(result));
    return result;
}

uint32_t TraceLeaveU(uint32_t result) {
    if (Tracing()) Leave(std::to_string(result));
    return result;
}

double TraceLeaveF(double result) {
    if (!Tracing()) return result;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", result);
    Leave(buf);
    return result;
}

std::string TraceLeaveText(std::string result) {
    if (Tracing()) Leave(result + "<");
    return result;
}

std::string LabelDb(int32_t n) {
    return " DB " + std::to_string(n);
}
std::string LabelStmt(int32_t n) {
    return " Stmt " + std::to_string(n);
}
std::string LabelCol(int32_t n) {
    return " Col " + std::to_string(n);
}

}  // namespace odx

using namespace odx;

int32_t SQL_Trace(int32_t mode) try {
    State& s = S();
    if (s.env == SQL_NULL_HENV) return 0;
    if (mode != 0 && mode != 1 && mode != 2 && mode != 9999)
        return RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_Trace");
    if (mode == 0) {
        if (s.traceState != 0) StopTrace();
        return 0;
    }
    if (s.traceState == 0) {
        if (!OpenTraceFile()) return 0;
        s.traceDepth = 0;
        WriteRaw(Banner("START TRACE "));
    }
    s.traceState = (mode == 1) ? 1 : 2;
    if (mode == 9999) s.traceDetailed = true;
    return 0;
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Trace");
}

int32_t SQL_TraceStr(std::string text) try {
    TraceLine(text);
    return 0;
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TraceStr");
}

int32_t SQL_TraceSInt(int32_t value) try {
    return SQL_TraceStr(std::to_string(value));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TraceSInt");
}

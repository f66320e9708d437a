// SPDX-License-Identifier: Apache-2.0
#include "project/source_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <odbcinst.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ui/kill_point.h"

namespace tav {

namespace {

namespace fs = std::filesystem;

std::string TrimmedLine(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Whether a line opens a section, and its name: "[name]" gives name.
bool SectionName(const std::string& line, std::string& name) {
    const std::string t = TrimmedLine(line);
    if (t.size() < 2 || t.front() != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = TrimmedLine(t.substr(1, close - 1));
    return true;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Holds the lock beside the list for as long as it lives.
class ListLock {
  public:
    explicit ListLock(const std::string& list) {
        fd_ = ::open((list + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~ListLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The installer keeps what it read for a while and forgets it only when one of its own writes
// succeeds; one into the lock file (whose bytes mean nothing) makes this process, and the
// drivers it loads, read the new list.
void ForgetReadValues(const std::string& list) {
    SQLWritePrivateProfileString("lock", "held", "1", (list + ".lock").c_str());
}

constexpr char kTempInfix[] = ".tavolin-new-";

// A writer killed between writing its new list and renaming it leaves the file behind; while
// the lock is held no other writer has one, so every such file is stale.
void RemoveStaleLists(const std::string& list) {
    const fs::path path(list);
    const std::string prefix = path.filename().string() + kTempInfix;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
    }
}

bool ReadWhole(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        why = Errno("the data source list " + path + " cannot be read");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "the data source list " + path + " is not a regular file";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = Errno("the data source list " + path + " cannot be read");
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the new list beside the old one and renames it over it: a reader, a crash or a full
// disk sees the old list or the new one, never a part.
bool ReplaceList(const std::string& list, const std::string& text, std::string& why) {
    struct stat old {};
    const bool exists = ::stat(list.c_str(), &old) == 0;
    std::string temp = list + kTempInfix + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = Errno("the data source list " + list + " cannot be written");
        return false;
    }
    // The list may hold passwords: it stays private unless its owner made it otherwise.
    const mode_t mode = exists ? (old.st_mode & 07777) : 0600;
    bool ok = ::fchmod(fd, mode) == 0 && WriteWhole(fd, text);
    KillPoint("source-list-written");
    ok = ok && ::fsync(fd) == 0;
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = errno ? errno : saved;
        why = Errno("the data source list " + list + " cannot be written");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), list.c_str()) != 0) {
        why = Errno("the data source list " + list + " cannot be replaced");
        ::unlink(temp.c_str());
        return false;
    }
    KillPoint("source-list-renamed");
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(fs::path(list).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string RegisteredUserValue(const std::string& name, const std::string& key) {
    SQLSetConfigMode(ODBC_USER_DSN);
    std::string value(4096, '\0');
    const int n = SQLGetPrivateProfileString(name.c_str(), key.c_str(), "", value.data(),
                                             static_cast<int>(value.size()), "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return n > 0 ? std::string(value.c_str()) : std::string();
}

}  // namespace

std::string UserSourceListPath() {
    if (const char* ini = std::getenv("ODBCINI"); ini && *ini) return ini;
    // The driver manager takes the home folder from the password database.
    const char* home = nullptr;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (!home) home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.odbc.ini";
}

std::string ReplaceSourceSection(const std::string& list, const std::string& name,
                                 const std::string& section) {
    std::string out;
    bool skipping = false;
    bool placed = false;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        end = end == std::string::npos ? list.size() : end + 1;
        const std::string line = list.substr(start, end - start);
        start = end;
        std::string opened;
        if (SectionName(line, opened)) {
            skipping = SameName(opened, name);
            if (skipping && !placed) {
                out += section;
                placed = true;
            }
        }
        if (!skipping) out += line;
    }
    if (!placed && !section.empty()) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        if (!out.empty() && out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") != 0) {
            out += '\n';
        }
        out += section;
    }
    return out;
}

bool WriteUserDataSource(const std::string& name, const SourceAttributes& attributes,
                         std::string& why) {
    std::string list = UserSourceListPath();
    // A list that is a link keeps its link: the file it names is replaced.
    std::error_code ec;
    if (fs::is_symlink(list, ec)) {
        const fs::path target = fs::canonical(list, ec);
        if (!ec) list = target.string();
    }
    ListLock lock(list);
    if (!lock.Held()) {
        why = Errno("the data source list " + list + " cannot be locked");
        return false;
    }
    RemoveStaleLists(list);
    std::string text;
    if (!ReadWhole(list, text, why)) return false;
    std::string section = "[" + name + "]\n";
    for (const auto& [key, value] : attributes) section += key + "=" + value + "\n";
    section += "\n";
    if (!ReplaceList(list, ReplaceSourceSection(text, name, section), why)) return false;
    ForgetReadValues(list);
    // The driver manager must now read the entry as written.
    for (const auto& [key, value] : attributes) {
        if (RegisteredUserValue(name, key) != value) {
            why = "the data source list " + list + " does not hold the new entry " + name;
            return false;
        }
    }
    return true;
}

}  // namespace tav

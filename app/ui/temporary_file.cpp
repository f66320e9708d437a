// SPDX-License-Identifier: Apache-2.0
#include "ui/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tav {

// Splits the prefix at its last slash: "/a/b.txt." gives folder "/a/" and name "b.txt.", and a
// prefix without a slash is looked for in the current directory.
void RemoveStaleTemporaries(const std::string& prefix) {
    const size_t slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : prefix.substr(0, slash + 1);
    const std::string name = prefix.substr(folder.size());
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, name.c_str(), name.size()) != 0) continue;
        const std::string stale = folder + entry->d_name;
        // O_NONBLOCK keeps a FIFO of that name from stalling the open, and O_NOFOLLOW makes a link
        // fail to open, so it is skipped.
        const int fd = ::open(stale.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        // A writer's lock makes the non-blocking flock fail, which leaves its file in place.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(stale.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

int CreateLockedTemporary(const std::string& prefix, std::string& path) {
    RemoveStaleTemporaries(prefix);
    path = prefix + "XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // The umask can be read only by setting it, so it is put back at once. mkostemp creates with
    // mode 0600; with a umask of 022 the fchmod widens that to 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::flock(fd, LOCK_EX) != 0 || ::fchmod(fd, 0666 & ~mask) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return -1;
    }
    return fd;
}

}  // namespace tav

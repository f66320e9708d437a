// SPDX-License-Identifier: Apache-2.0
#include "ui/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tav {

namespace {

// Replaces a file by way of a temporary one that is written, flushed and then renamed over the
// target. WriteAll loops because write may take fewer bytes than asked; ReplaceFile runs each step
// only if those before it succeeded.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && ::realpath(path.c_str(), resolved)) target = resolved;

    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; a report gets the usual permissions, or the old ones.
    mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    // umask can be read only by setting it, so it is put straight back. Mask 022 turns 0666 into
    // 0644.
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed step.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace tav

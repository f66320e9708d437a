// SPDX-License-Identifier: Apache-2.0
#include "ui/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ui/temporary_file.h"

namespace tav {

namespace {

// What the new file's name adds to its target's, before six random characters.
constexpr char kTemporaryInfix[] = ".new-";

// Rows of a log arrive a few dozen bytes at a time; they leave in blocks of this size.
constexpr std::size_t kBlock = 64 * 1024;

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : target_(path) {
    char resolved[PATH_MAX];
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && ::realpath(path.c_str(), resolved)) target_ = resolved;

    // The new file is made new (never through a link left in its place) and locked until it
    // has its name, after the ones that runs killed meanwhile left are removed; it gets the old
    // file's permissions, or the usual ones.
    fd_ = CreateLockedTemporary(target_ + kTemporaryInfix, temp_);
    if (fd_ < 0) {
        temp_.clear();
        Fail(errno);
        return;
    }
    if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::Fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (!Ok()) return false;
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size <= kBlock) {
        buffer_.append(bytes, size);
        return true;
    }
    if (!Flush()) return false;
    if (size >= kBlock) {
        if (!WriteAll(fd_, bytes, size)) Fail(errno);
    } else {
        buffer_.assign(bytes, size);
    }
    return Ok();
}

bool AtomicFile::Flush() {
    if (Ok() && !buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) Fail(errno);
    buffer_.clear();
    return Ok();
}

bool AtomicFile::Commit() {
    if (fd_ < 0) {
        Fail(EBADF);
        return false;
    }
    if (Flush() && ::fsync(fd_) != 0) Fail(errno);
    // Renamed while still locked, so that no other run takes it for one a killed run left.
    if (Ok() && std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
    const bool renamed = Ok();
    if (::close(fd_) != 0 && !renamed) Fail(errno);
    fd_ = -1;
    if (!renamed) return false;
    temp_.clear();
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, int* error) {
    AtomicFile file(path);
    file.Write(bytes);
    const bool ok = file.Commit();
    if (error) *error = file.Error();
    return ok;
}

}  // namespace tav

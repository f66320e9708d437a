// SPDX-License-Identifier: Apache-2.0
// The one way the program writes a whole file (project file, settings, logs, reports, kept
// rows): the bytes go to a new file beside the target, are flushed to disk and renamed over it,
// so that a failure or a crash leaves either the old file or the new one, never half of either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// A file being written in place of `path`. An existing file keeps its permissions; a link is
// followed, so the file it names is replaced. Destroyed without Commit(), it leaves `path` as
// it was and removes what it wrote.
class AtomicFile {
  public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False from the first failure on; Error() then says why (an errno value).
    bool Ok() const { return error_ == 0; }
    int Error() const { return error_; }

    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Flushes, syncs and renames the file onto its target; false (target untouched) when any
    // step, or any write before, failed.
    bool Commit();

  private:
    bool Flush();
    void Fail(int error);

    std::string target_, temp_;
    int fd_ = -1;
    int error_ = 0;
    std::string buffer_;
};

// Replaces (or creates) `path` with exactly `bytes`; false, with `path` untouched and the
// reason in `*error` when asked for, when anything fails.
bool ReplaceFile(const std::string& path, std::string_view bytes, int* error = nullptr);

}  // namespace tav

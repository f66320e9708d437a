// SPDX-License-Identifier: Apache-2.0
// Reading essay files: whole, as bytes, only regular files and only up to the essay limit, and
// listing a training folder's essays.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tav {

// The largest essay read, in bytes: $TAVOLIN_ESSAY_LIMIT when it holds a positive number,
// else 64 MiB. A device or an endless stream would otherwise be read until memory runs out.
inline constexpr int64_t kDefaultEssayLimit = int64_t{64} << 20;
int64_t EssayLimit();
// A bound in bytes from the environment `variable` when it holds a positive number, else
// `fallback`.
int64_t ByteLimit(const char* variable, int64_t fallback);

// The whole file as bytes; false (and an empty text) when it cannot be read, is no regular
// file (a device, a FIFO, a folder) or is larger than the essay limit. `why`, when given,
// receives the reason in words ("not a regular file", ...).
bool ReadEssayFile(const std::string& path, std::string& bytes, std::string* why = nullptr);

// Why ReadEssayFile would refuse the file without reading it (it cannot be opened, is no regular
// file or is larger than the limit); "" when it can be read.
std::string EssayUnreadable(const std::string& path);

// A stream (standard input) read to its end, bounded by the essay limit like a file.
bool ReadEssayStream(std::FILE* stream, std::string& bytes, std::string* why = nullptr);

// The names of the ordinary, non-hidden files of a folder, sorted by byte value so that every
// run lists them alike. False when the folder cannot be listed. `others`, when given, gets the
// names of what is neither such a file nor a folder (a FIFO, a device, a dangling link).
bool ListEssayFiles(const std::string& folder, std::vector<std::string>& names,
                    std::vector<std::string>* others = nullptr);

// "UTF-16" or "UTF-32" when the bytes are text of 16 or 32-bit units (a byte order mark, or
// zero bytes in many places), which the byte rules would read as almost nothing; else "".
std::string WideTextKind(const std::string& bytes);

// Blanks removed at both ends.
std::string TrimBlanks(const std::string& text);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "training/essay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tav {

// The whole value must be a positive decimal number: "64M", "0" and "-5" all give the fallback. A
// number too large for the type is cut by strtoll to its maximum and accepted.
int64_t ByteLimit(const char* variable, int64_t fallback) {
    const char* text = std::getenv(variable);
    if (text && *text) {
        char* end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        if (*end == '\0' && value > 0) return value;
    }
    return fallback;
}

int64_t EssayLimit() {
    return ByteLimit("TAVOLIN_ESSAY_LIMIT", kDefaultEssayLimit);
}

namespace {

void Tell(std::string* why, const std::string& text) {
    if (why) *why = text;
}

std::string TooLarge(int64_t limit) {
    return "larger than the essay limit of " + std::to_string(limit) + " bytes";
}

// Reads at most limit + 1 bytes, so that a stream that never ends is still refused.
bool ReadBounded(int fd, std::string& bytes, std::string* why) {
    // Asked once, so that one bound holds for the whole read.
    const int64_t limit = EssayLimit();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            // A signal interrupted the call before it read anything; the read is simply repeated.
            if (errno == EINTR) continue;
            Tell(why, std::strerror(errno));
            bytes.clear();
            return false;
        }
        // Checked before appending, so `bytes` never exceeds the limit. The size check in
        // OpenEssay is not enough: a file can grow after it, and a stream never passes through it.
        if (static_cast<int64_t>(bytes.size()) + n > limit) {
            Tell(why, TooLarge(limit));
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Opens the file for reading when it is a regular file within the limit; -1 with the reason.
int OpenEssay(const std::string& path, std::string* why) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Tell(why, std::strerror(errno));
        return -1;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that
    // will be read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        Tell(why, std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        Tell(why, "not a regular file");
    } else if (st.st_size > EssayLimit()) {
        Tell(why, TooLarge(EssayLimit()));
    } else {
        // The one way out that leaves the descriptor open; the caller must close it.
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

bool ReadEssayFile(const std::string& path, std::string& bytes, std::string* why) {
    bytes.clear();
    const int fd = OpenEssay(path, why);
    if (fd < 0) return false;
    const bool ok = ReadBounded(fd, bytes, why);
    ::close(fd);
    return ok;
}

// Opens and checks but reads nothing, so an error that only a read would meet does not show. `why`
// stays empty when OpenEssay succeeds, and that is the answer.
std::string EssayUnreadable(const std::string& path) {
    std::string why;
    const int fd = OpenEssay(path, &why);
    if (fd >= 0) ::close(fd);
    return why;
}

bool ReadEssayStream(std::FILE* stream, std::string& bytes, std::string* why) {
    bytes.clear();
    // Reads the descriptor beneath the stream, past stdio's buffer: whatever was already read
    // ahead through `stream` would be missing. The stream stays open for its owner.
    return ReadBounded(::fileno(stream), bytes, why);
}

bool ListEssayFiles(const std::string& folder, std::vector<std::string>& names,
                    std::vector<std::string>* others) {
    namespace fs = std::filesystem;
    names.clear();
    if (others) others->clear();
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? "." : folder, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // An error code of its own: an entry whose type cannot be told does not fail the whole
        // listing.
        std::error_code typeError;
        // Follows symbolic links, so a link to a regular file counts as an essay, while a dangling
        // one goes to `others`.
        if (entry.is_regular_file(typeError)) {
            names.push_back(name);
        } else if (others && !entry.is_directory(typeError)) {
            others->push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    if (others) std::sort(others->begin(), others->end());
    return true;
}

std::string WideTextKind(const std::string& bytes) {
    auto starts = [&](const char* mark, size_t n) { return bytes.compare(0, n, mark, n) == 0; };
    // The 32-bit marks come first because FF FE 00 00 begins with the 16-bit mark FF FE. Lengths
    // are explicit since the marks contain zero bytes.
    if (starts("\xff\xfe\0\0", 4) || starts("\0\0\xfe\xff", 4)) return "UTF-32";
    if (starts("\xff\xfe", 2) || starts("\xfe\xff", 2)) return "UTF-16";
    // Without a mark: plain text has no zero byte; Latin script in 16-bit units has one in
    // every other place, in 32-bit units three in four.
    const size_t n = std::min<size_t>(bytes.size(), 4096);
    size_t zeros = 0;
    for (size_t i = 0; i < n; ++i) zeros += bytes[i] == '\0';
    // Of 4096 bytes, Latin text has about 3072 zeros in 32-bit units and 2048 in 16-bit ones. The
    // higher share is tested first, as it would pass the lower test too; the 16-bit bound of a
    // quarter leaves room for other characters. Under 4 bytes nothing is concluded.
    if (n >= 4 && zeros * 4 >= n * 3) return "UTF-32";
    if (n >= 4 && zeros * 4 >= n) return "UTF-16";
    return {};
}

// Only spaces are cut; tabs and line ends stay. For "  ab " begin is 2 and end is 3, so two
// characters are kept.
std::string TrimBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    const size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

}  // namespace tav

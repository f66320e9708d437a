// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_log_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scoring/scoring_log.h"
#include "text/store_numbers.h"
#include "training/essay_file.h"
#include "ui/progress.h"

namespace tav {

namespace {

constexpr int kFields = 15;
constexpr int kLogGroups = 5;
constexpr int64_t kDefaultLogLimit = int64_t{256} << 20;
// Longer than any row the runs write (a file name of calib's longest path, quotes doubled).
constexpr std::size_t kLongestRecord = std::size_t{1} << 20;

// Reads one CSV record from `in` (whose Get and Peek give the next byte, -1 at the end) into
// `fields`: quoted fields may hold commas, doubled quotes and line breaks. An unquoted LF ends the
// record (`ended`; a CR before it is dropped). Returns the bytes taken, stopping once they pass
// `longest`; `quoted` says whether the input ended inside quotes, `breaks` counts the LFs taken.
template <class In>
std::size_t ReadRecord(In& in, std::vector<std::string>& fields, std::size_t longest, bool& quoted,
                       bool& ended, int64_t& breaks) {
    fields.assign(1, std::string());
    std::size_t length = 0;
    for (int c = in.Get(); c >= 0; c = in.Get()) {
        if (++length > longest) return length;
        if (c == '\n') ++breaks;
        if (quoted) {
            if (c != '"') {
                fields.back() += static_cast<char>(c);
            } else if (in.Peek() == '"') {
                in.Get();
                fields.back() += '"';
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            if (!fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
            ended = true;
            return length;
        } else {
            fields.back() += static_cast<char>(c);
        }
    }
    return length;
}

// A text as the input of ReadRecord.
struct TextInput {
    const std::string& text;
    std::size_t at = 0;
    int Peek() const { return at < text.size() ? static_cast<unsigned char>(text[at]) : -1; }
    int Get() { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; }
};

// Reads CSV records from a file descriptor, within the log's size bound.
class CsvReader {
  public:
    CsvReader(int fd, int64_t limit) : fd_(fd), limit_(limit) {}

    // The next record's fields; false at the end of the input or when reading failed (error()).
    bool Next(std::vector<std::string>& fields) {
        line_ = nextLine_;
        bool quoted = false, ended = false;
        int64_t breaks = 0;
        const std::size_t length = ReadRecord(*this, fields, kLongestRecord, quoted, ended, breaks);
        nextLine_ += breaks;
        if (length > kLongestRecord) {
            error_ = "line " + std::to_string(line_) + " is longer than any row of a scoring log";
            return false;
        }
        if (ended) return true;
        return length > 0 && error_.empty() && !quoted ? true : Fail(quoted);
    }

    int Peek() {
        if (at_ == end_) Fill();
        return at_ < end_ ? static_cast<unsigned char>(buffer_[at_]) : -1;
    }
    int Get() {
        const int c = Peek();
        if (c >= 0) ++at_;
        return c;
    }

    // Skips a UTF-8 byte-order mark at the very start.
    void SkipByteOrderMark() {
        if (Peek() != 0xEF) return;
        Fill();
        if (end_ - at_ >= 3 && std::memcmp(buffer_ + at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
    }

    int64_t Line() const { return line_; }
    const std::string& Error() const { return error_; }

  private:
    bool Fail(bool quoted) {
        if (error_.empty() && quoted)
            error_ = "line " + std::to_string(line_) + ": a quoted field is never closed";
        return false;
    }

    // Keeps at least 3 bytes ahead when the input has them.
    void Fill() {
        if (end_ - at_ >= 3 || eof_) return;
        std::memmove(buffer_, buffer_ + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
        while (end_ < 3 && !eof_) {
            const ssize_t n = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
            if (n < 0 && errno == EINTR && InterruptSignal() == 0) continue;
            if (n < 0) {
                error_ = std::strerror(errno);
                eof_ = true;
            } else if (n == 0) {
                eof_ = true;
            } else {
                total_ += n;
                end_ += static_cast<std::size_t>(n);
                if (total_ > limit_) {
                    error_ =
                        "larger than the scoring log limit of " + std::to_string(limit_) + " bytes";
                    eof_ = true;
                    at_ = end_ = 0;
                }
            }
        }
    }
    int fd_;
    int64_t limit_;
    int64_t total_ = 0;
    char buffer_[65536];
    std::size_t at_ = 0, end_ = 0;
    bool eof_ = false;
    int64_t line_ = 1, nextLine_ = 1;
    std::string error_;
};

// A decimal number as the log writes it: digits with at most one point, an optional exponent;
// no sign, no "inf", "nan" or hexadecimal.
bool Number(const std::string& text, double& value) {
    std::size_t i = 0, digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t first = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == first) return false;
    }
    if (i != text.size()) return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

bool GroupNumber(const std::string& text, int32_t lowest, int32_t& group) {
    double value = 0;
    if (!Number(text, value) || value < lowest || value > kLogGroups ||
        value != static_cast<int32_t>(value)) {
        return false;
    }
    group = static_cast<int32_t>(value);
    return true;
}

std::vector<std::string> HeaderFields() {
    std::string header = ScoringLogHeader();
    header.erase(header.find_last_not_of("\r\n") + 1);
    return CsvFields(header);
}

// Closes the file it was given, unless that is standard input.
struct InputFile {
    int fd = -1;
    ~InputFile() {
        if (fd > 0) ::close(fd);
    }
};

}  // namespace

int64_t ScoringLogLimit() {
    return ByteLimit("TAVOLIN_LOG_LIMIT", kDefaultLogLimit);
}

std::vector<std::string> CsvFields(const std::string& record) {
    TextInput input{record};
    std::vector<std::string> fields;
    bool quoted = false, ended = false;
    int64_t breaks = 0;
    ReadRecord(input, fields, record.size(), quoted, ended, breaks);
    return fields;
}

bool ReadScoringLog(const std::string& path, ScoringRunRecord& run, std::string& error,
                    std::string* note) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("standard input") : path;
    InputFile input;
    // Non-blocking open, so that a FIFO without a writer is refused instead of waited for.
    input.fd = standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (input.fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!standardInput) {
        const int flags = ::fcntl(input.fd, F_GETFL);
        if (flags >= 0) ::fcntl(input.fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    run = ScoringRunRecord{};
    CsvReader reader(input.fd, ScoringLogLimit());
    reader.SkipByteOrderMark();
    std::vector<std::string> f;
    if (!reader.Next(f)) {
        error = reader.Error().empty() ? name + " is empty" : name + ": " + reader.Error();
        return false;
    }
    // A log may carry, after the designed columns, the flags of essays that need a human and
    // the calibrated probabilities: columns the reader passes over.
    const std::vector<std::string> designed = HeaderFields();
    bool extrasKnown =
        f.size() >= designed.size() && std::equal(designed.begin(), designed.end(), f.begin());
    for (std::size_t i = designed.size(); extrasKnown && i < f.size(); ++i) {
        extrasKnown = f[i] == "flags" || f[i].rfind("cal_", 0) == 0;
    }
    const std::size_t extras = extrasKnown ? f.size() - designed.size() : 0;
    if (!extrasKnown) {
        error = name + " is not a scoring log (its first line is not the log's header)";
        return false;
    }
    int32_t highest = 0;
    int64_t unobserved = 0;
    while (reader.Next(f)) {
        const std::string at = name + ", line " + std::to_string(reader.Line());
        if (f.size() == 1 && f[0].empty()) continue;
        ScoredEssay e;
        bool ok = static_cast<int>(f.size()) == kFields + static_cast<int>(extras) &&
                  GroupNumber(f[2], 0, e.observed) && GroupNumber(f[3], 1, e.predicted);
        for (int g = 0; ok && g < kLogGroups; ++g) {
            double p = 0;
            ok = Number(f[4 + g], p) && p <= 1;
            e.probabilities.push_back(p);
            if (ok && p > 0 && g + 1 > highest) highest = g + 1;
        }
        if (!ok) {
            error = at + ": not a row of a scoring log";
            return false;
        }
        const int32_t what = f[1] == "train" ? 2 : f[1] == "new" ? 3 : 1;
        if (run.what != 0 && run.what != what) {
            error = at + ": rows of different runs";
            return false;
        }
        run.what = what;
        run.options.Model = f[9] == "Multinomial" ? kModelMultinomial : kModelBernoulli;
        int32_t* flags[] = {&run.options.Stemmed, &run.options.StopWords, &run.options.CommonWords,
                            &run.options.Words, &run.options.Phrases};
        for (int i = 0; i < 5; ++i) *flags[i] = f[10 + i] == "1" ? 1 : 0;
        // A scored essay of a Trial or Train run always has its group; without one the row
        // cannot count in any agreement.
        if (what != kScoreNew && e.observed == 0) {
            ++unobserved;
            continue;
        }
        e.file = f[0];
        highest = std::max({highest, e.observed, e.predicted});
        run.essays.push_back(std::move(e));
    }
    if (!reader.Error().empty()) {
        error = name + ": " + reader.Error();
        return false;
    }
    if (run.essays.empty()) {
        error = name + " holds no scored essay" +
                (unobserved > 0 ? " with an observed group" : std::string());
        return false;
    }
    if (run.what == 0) run.what = kScoreTrial;
    run.groups = highest;
    for (ScoredEssay& e : run.essays) e.probabilities.resize(highest);
    if (note) {
        note->clear();
        if (unobserved > 0) {
            *note = "   " + std::to_string(unobserved) + (unobserved == 1 ? " row" : " rows") +
                    " of " + name + " without an observed group (0) left out.\r\n";
        }
    }
    return true;
}

}  // namespace tav

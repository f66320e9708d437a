// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "text/number_text.h"
#include "text/store_numbers.h"
#include "ui/temporary_file.h"

namespace tav {

namespace {

// Seven decimals, as the mask prints them, read back as a number.
std::string Probability(long double p) {
    const std::string masked = MaskedNumberText(static_cast<double>(p), "#.#######");
    return UnsignedNumberText(std::strtod(masked.c_str(), nullptr));
}

}  // namespace

std::string ScoringLogPath(const ProjectInfo& p, int32_t what) {
    return p.path2root + p.sname + (what == kScoreNew ? "new.csv" : ".csv");
}

std::string CsvText(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

std::string ScoringLogHeader() {
    std::string s = "\"file\",\"what\",\"group\",\"pred_grp\"";
    for (int g = 1; g <= 5; ++g) s += ",\"prob_" + std::to_string(g) + "\"";
    return s + ",\"Model\",\"Stemmed\",\"StopWords\",\"CommonWords\",\"Words\",\"Phrases\"\r\n";
}

std::string ScoringLogRow(const std::string& file, int32_t what, int32_t observed, int32_t winner,
                          const GroupScores& scores, const ScoringOptions& o) {
    std::string s = CsvText(file) + ",";
    s += CsvText(what == kScoreTrain ? "train" : what == kScoreNew ? "new" : "trial");
    s += "," + UnsignedNumberText(observed) + "," + UnsignedNumberText(winner);
    // Groups the project does not have get 0: no essay belongs to them.
    for (std::size_t g = 1; g <= 5; ++g) {
        s += "," + Probability(g < scores.size() ? scores[g] : 0.0L);
    }
    s += "," + CsvText(o.Model == kModelMultinomial ? "Multinomial" : "Bernoulli");
    for (int32_t flag : {o.Stemmed, o.StopWords, o.CommonWords, o.Words, o.Phrases}) {
        s += "," + UnsignedNumberText(flag);
    }
    return s + "\r\n";
}

ScoringLogFile::ScoringLogFile(std::string path) : path_(std::move(path)) {
    // Created new (never through a link left in its place), with the usual permissions; one
    // that a killed run left goes first.
    const int fd = CreateLockedTemporary(path_ + ".partial-", temp_);
    if (fd < 0) {
        temp_.clear();
        return;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        std::remove(temp_.c_str());
        return;
    }
    ok_ = true;
    Append(ScoringLogHeader());
}

ScoringLogFile::~ScoringLogFile() {
    if (file_) std::fclose(file_);
    if (!temp_.empty()) std::remove(temp_.c_str());
}

bool ScoringLogFile::Append(const std::string& row) {
    if (!ok_) return false;
    ok_ = std::fwrite(row.data(), 1, row.size(), file_) == row.size();
    return ok_;
}

bool ScoringLogFile::Finish() {
    if (!file_) return false;
    // Renamed before it is closed, while its lock still tells other runs it is being written.
    const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const bool renamed = ok_ && flushed && std::rename(temp_.c_str(), path_.c_str()) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!renamed || !closed) {
        ok_ = false;
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_log.h"

#include <cstdlib>

#include "text/number_text.h"
#include "text/store_numbers.h"

namespace tav {

namespace {

// Seven decimals, as the mask prints them, read back as a number.
std::string Probability(long double p) {
    // The trip through text drops the digits beyond the mask, so the log holds the value as
    // printed rather than the full long double.
    const std::string masked = MaskedNumberText(static_cast<double>(p), "#.#######");
    return UnsignedNumberText(std::strtod(masked.c_str(), nullptr));
}

}  // namespace

// Nothing is put between folder and name, so `path2root` must end in its separator. Trial and
// Train runs share one path, so each replaces the other's log.
std::string ScoringLogPath(const ProjectInfo& p, int32_t what) {
    return p.path2root + p.sname + (what == kScoreNew ? "new.csv" : ".csv");
}

// For example, a"b becomes "a""b"; commas and line breaks pass unchanged inside the quotes.
std::string CsvText(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

namespace {

LogExtraColumns& Extras() {
    static LogExtraColumns extras;
    return extras;
}

}  // namespace

// Replaces header and row function together; passing an empty LogExtraColumns removes the extra
// columns.
void SetLogExtraColumns(LogExtraColumns columns) {
    Extras() = std::move(columns);
}

const LogExtraColumns& ExtraLogColumns() {
    return Extras();
}

std::string ScoringLogHeaderWithExtras() {
    std::string header = ScoringLogHeader();
    // The 2 steps back over the closing "\r\n", so the names land on the header line.
    // ScoringLogHeader must keep that ending.
    header.insert(header.size() - 2, Extras().header);
    return header;
}

std::string ScoringLogHeader() {
    std::string s = "\"file\",\"what\",\"group\",\"pred_grp\"";
    for (int g = 1; g <= 5; ++g) s += ",\"prob_" + std::to_string(g) + "\"";
    return s + ",\"Model\",\"Stemmed\",\"StopWords\",\"CommonWords\",\"Words\",\"Phrases\"\r\n";
}

// The fields must keep the order and number of ScoringLogHeader. Values for the extra columns are
// not added here.
std::string ScoringLogRow(const std::string& file, int32_t what, int32_t observed, int32_t winner,
                          const GroupScores& scores, const ScoringOptions& o) {
    std::string s = CsvText(file) + ",";
    s += CsvText(what == kScoreTrain ? "train" : what == kScoreNew ? "new" : "trial");
    s += "," + UnsignedNumberText(observed) + "," + UnsignedNumberText(winner);
    // Groups the project does not have get 0: no essay belongs to them.
    for (std::size_t g = 1; g <= 5; ++g) {
        // Entry 0 is not a group. With two groups `scores` has size 3, so groups 1 and 2 are
        // written and 3 to 5 get 0; groups above 5 do not appear.
        s += "," + Probability(g < scores.size() ? scores[g] : 0.0L);
    }
    s += "," + CsvText(o.Model == kModelMultinomial ? "Multinomial" : "Bernoulli");
    for (int32_t flag : {o.Stemmed, o.StopWords, o.CommonWords, o.Words, o.Phrases}) {
        s += "," + UnsignedNumberText(flag);
    }
    return s + "\r\n";
}

// The result of Append is not looked at here; a header that could not be written shows in Ok().
ScoringLogFile::ScoringLogFile(const std::string& path) : file_(path) {
    Append(ScoringLogHeaderWithExtras());
}

bool ScoringLogFile::Append(const std::string& row) {
    // Once finished, a row is refused without touching the file.
    return !finished_ && file_.Write(row);
}

bool ScoringLogFile::Finish() {
    if (finished_) return false;
    // Set before the commit, so a failed one is not tried again: any second call returns false.
    finished_ = true;
    return file_.Commit();
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/run_record.h"

#include <algorithm>

#include "text/store_numbers.h"

namespace tav {

namespace {

// Keeps the last set run, the last one-essay run and the evidence switch as process-wide objects,
// each created on first use. A set run begins its record, which discards the one before, and then
// appends its essays in the order they are recorded. Readers get references to the live objects,
// so a later run changes what they see; whoever needs the old record must copy it first.
ScoringRunRecord& Record() {
    static ScoringRunRecord record;
    return record;
}

bool& EvidenceWanted() {
    static bool wanted = false;
    return wanted;
}

OneEssayRecord& One() {
    static OneEssayRecord record;
    return record;
}

}  // namespace

void SetEssayEvidenceWanted(bool wanted) {
    EvidenceWanted() = wanted;
}

bool EssayEvidenceWanted() {
    return EvidenceWanted();
}

const OneEssayRecord& LastOneEssay() {
    return One();
}

void RecordOneEssay(const OneEssayRecord& record) {
    One() = record;
}

// Counted afresh from the essays at each call, so it cannot drift from the list.
ConfusionCounts ScoringRunRecord::Table() const {
    ConfusionCounts table(groups);
    for (const ScoredEssay& e : essays) table.Add(e.observed, e.predicted);
    return table;
}

bool Undecided(const ScoredEssay& essay) {
    const auto& p = essay.probabilities;
    if (p.size() < 2) return false;
    const auto [low, high] = std::minmax_element(p.begin(), p.end());
    // The tolerance absorbs rounding: .2, .2, .2 is undecided, .5 and .499 is not. All zeros count
    // as undecided too.
    return *high - *low <= 1e-12 * std::max(1.0, *high);
}

const ScoringRunRecord& LastScoringRun() {
    return Record();
}

void SetLastScoringRun(const ScoringRunRecord& run) {
    Record() = run;
}

void BeginScoringRunRecord(int32_t what, int32_t groups, const ScoringOptions& options,
                           const std::string& summary) {
    ScoringRunRecord& r = Record();
    // A fresh record also empties the essay list; otherwise the new run would append to the old
    // one.
    r = ScoringRunRecord{};
    r.what = what;
    r.groups = groups;
    r.options = options;
    r.summary = summary;
}

void RecordScoredEssay(const std::string& file, int32_t observed, int32_t predicted,
                       const GroupScores& scores, const std::string& path, int64_t keptWords,
                       int64_t knownWords) {
    ScoredEssay e{file, observed, predicted, {}, {}, path};
    e.keptWords = keptWords;
    e.knownWords = knownWords;
    // Scores start at index 1, the stored probabilities at 0, so group 1 moves to the front.
    for (std::size_t g = 1; g < scores.size(); ++g) {
        e.probabilities.push_back(static_cast<double>(scores[g]));
    }
    Record().essays.push_back(std::move(e));
}

const char* EssaysText(int32_t what) {
    // Files named by the user (5) fall through to TRIAL as well.
    return what == kScoreTrain ? "TRAINING" : what == kScoreNew ? "new" : "TRIAL";
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/run_record.h"

#include "text/store_numbers.h"

namespace tav {

namespace {

ScoringRunRecord& Record() {
    static ScoringRunRecord record;
    return record;
}

OneEssayRecord& One() {
    static OneEssayRecord record;
    return record;
}

}  // namespace

const OneEssayRecord& LastOneEssay() {
    return One();
}

void RecordOneEssay(const OneEssayRecord& record) {
    One() = record;
}

ConfusionCounts ScoringRunRecord::Table() const {
    ConfusionCounts table(groups);
    for (const ScoredEssay& e : essays) table.Add(e.observed, e.predicted);
    return table;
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
    r = ScoringRunRecord{};
    r.what = what;
    r.groups = groups;
    r.options = options;
    r.summary = summary;
}

void RecordScoredEssay(const std::string& file, int32_t observed, int32_t predicted,
                       const GroupScores& scores) {
    ScoredEssay e{file, observed, predicted, {}};
    for (std::size_t g = 1; g < scores.size(); ++g) {
        e.probabilities.push_back(static_cast<double>(scores[g]));
    }
    Record().essays.push_back(std::move(e));
}

const char* EssaysText(int32_t what) {
    return what == kScoreTrain ? "TRAINING" : what == kScoreNew ? "new" : "TRIAL";
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// What a set run scored, essay by essay: the file, its observed and predicted group and the
// group probabilities. The Score command keeps the last run's record, so agreement figures and
// machine-readable output can be made after its report; a scoring log read back gives the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/agreement.h"
#include "scoring/group_scores.h"
#include "training/scoring_options.h"

namespace tav {

struct ScoredEssay {
    std::string file;                   // as the scoring log names it
    int32_t observed = 0;               // 0 for new essays
    int32_t predicted = 0;              // 0 when no group could be predicted
    std::vector<double> probabilities;  // groups 1..n at 0..n-1
    std::string id = {};                // essays scored from a folder: the path below it
    std::string path = {};              // where it was read, when known (not from a log)
    // When the run was asked for them (SetEssayEvidenceWanted): the essay's word tokens and
    // how many of them the model's word rows know; -1 otherwise.
    int64_t keptWords = -1;
    int64_t knownWords = -1;
};

// Whether set runs count each essay's words and known words (what the flags of essays that
// need a human look at); off unless asked for, since it costs a lookup per word.
void SetEssayEvidenceWanted(bool wanted);
bool EssayEvidenceWanted();

struct ScoringRunRecord {
    int32_t what = 0;  // 1 Trial, 2 Train, 3 New, 5 files named by the user; 0 before any run
    int32_t groups = 0;
    ScoringOptions options;
    std::string summary;  // the option summary of the run's report (empty for a log)
    std::vector<ScoredEssay> essays;

    ConfusionCounts Table() const;
};

// The last one-essay run: its probabilities, the verdict's group (0 = no verdict) and the
// revealing-token lines of its report.
// One row of a one-essay explanation: a token of the essay, its kind (1 word, 2 phrase,
// 3 argument), its frequency per thousand tokens and each group's share of the odds, in per
// cent (groups 1..n at 0..n-1). The token is whole, as the database holds it.
struct RevealingToken {
    std::string token;
    int32_t kind = 0;
    double perThousand = 0;
    std::vector<double> shares;
};

struct OneEssayRecord {
    int32_t groups = 0;
    ScoringOptions options;
    std::string summary;
    int32_t winner = 0;
    std::vector<double> probabilities;  // groups 1..n at 0..n-1
    std::string revealing;
    std::vector<RevealingToken> tokens;  // the rows of `revealing`, in its order
};
const OneEssayRecord& LastOneEssay();
void RecordOneEssay(const OneEssayRecord& record);

// The last set run of this process (what 0 before the first one).
const ScoringRunRecord& LastScoringRun();

// Puts back a record kept aside (runs made for another purpose, such as the folds of a
// cross-validation, leave the user's last run as it was).
void SetLastScoringRun(const ScoringRunRecord& run);

// Called by the set run: at its start, and once for every essay it scores.
void BeginScoringRunRecord(int32_t what, int32_t groups, const ScoringOptions& options,
                           const std::string& summary);
// An essay whose groups all have the same probability (none of its tokens is known): the
// scoring run files it under the first group, as designed; the program's own windows show it
// as undecided and count it apart.
bool Undecided(const ScoredEssay& essay);

void RecordScoredEssay(const std::string& file, int32_t observed, int32_t predicted,
                       const GroupScores& scores, const std::string& path = {},
                       int64_t keptWords = -1, int64_t knownWords = -1);

// "TRIAL", "TRAINING" or "new", as the run's heading names its essays.
const char* EssaysText(int32_t what);

}  // namespace tav

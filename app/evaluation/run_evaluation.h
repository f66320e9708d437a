// SPDX-License-Identifier: Apache-2.0
// Everything an assessment program decides with, for one Trial or Train run: the agreement
// figures with their bootstrap intervals, the second rater, the acceptance bars, the
// subgroups, the calibration and the essays that need a human; and the pane's text of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/bootstrap.h"
#include "evaluation/calibration.h"
#include "evaluation/calibration_map.h"
#include "evaluation/essay_values.h"
#include "evaluation/needs_human.h"
#include "evaluation/second_rater.h"
#include "evaluation/subgroups.h"
#include "scoring/agreement.h"
#include "scoring/run_record.h"

namespace tav {

// What to evaluate with. The second scores and the subgroups come from files now; a table's
// columns fill the same records.
struct EvaluationOptions {
    std::optional<EssayValues> ratings;    // second human scores
    std::optional<EssayValues> subgroups;  // subgroup of each essay
    int32_t minSubgroupEssays = kDefaultMinSubgroupEssays;
    int32_t resamples = kDefaultResamples;
    uint64_t seed = kDefaultBootstrapSeed;
    // Flags are raised only when asked for: they need each essay's words (and the training
    // essays' lengths, in `range`).
    std::optional<NeedsHumanSettings> needsHuman;
    LengthRange range;
};

struct RunEvaluation {
    std::string source;
    int32_t groups = 0;
    AgreementFigures agreement;  // first human against the machine, every essay
    AgreementIntervals intervals;
    std::optional<double> smd;
    std::optional<SecondRaterFigures> second;
    std::vector<Bar> bars;
    std::optional<SubgroupReport> subgroups;
    CalibrationFigures calibration;
    std::optional<NeedsHumanList> needsHuman;
};

RunEvaluation EvaluateRun(const ScoringRunRecord& run, const EvaluationOptions& options,
                          const std::string& source);

// The human score each essay is checked against: its observed group, else its second score.
std::vector<std::optional<int32_t>> HumanScores(const ScoringRunRecord& run,
                                                const EssayValues* ratings);

// The figures with an interval, in the reports' order; percentages or plain figures.
struct IntervalRow {
    const char* name;
    std::optional<double> value;
    Interval interval;
    bool percent;
};
std::vector<IntervalRow> IntervalRows(const RunEvaluation& e);

// The pane's report (lines end in CR LF).
std::string EvaluationReportText(const RunEvaluation& e, const ScoringRunRecord& run);

// The flagged essays, one line each: name, flags, margin, known share, words.
std::string NeedsHumanText(const NeedsHumanList& list, const ScoringRunRecord& run);

// The calibration's lines after a run scored with --calibrated: where it came from, and the
// Brier score and expected calibration error of the model's probabilities and the calibrated.
std::string CalibratedText(const CalibrationMap& map, const ScoringRunRecord& run,
                           const ScoringRunRecord& calibrated);

// "[0.7012, 0.8123]" or "undefined"; percentages when asked.
std::string IntervalText(const Interval& i, bool percent);

}  // namespace tav

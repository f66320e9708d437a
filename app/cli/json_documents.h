// SPDX-License-Identifier: Apache-2.0
// The JSON documents that `--json` prints instead of a report: a scoring run, one essay's
// scores, the agreement of a run or a scoring log, the statistics and a cross-validation.
// Figures that are undefined are null, with the reason under "notes".
#pragma once

#include <string>
#include <vector>

#include "commands/top_tokens.h"
#include "evaluation/learning_curve.h"
#include "evaluation/run_evaluation.h"
#include "scoring/agreement_report.h"
#include "scoring/run_record.h"
#include "training/statistics.h"

namespace cli {

// A set run: options, accuracy, confusion table, agreement and every essay with its observed
// and predicted group and probabilities.
// With an evaluation, an "evaluation" object follows (intervals, bars, second rater, subgroups,
// calibration, essays that need a human) and, when flags were raised, each essay's "flags".
// With a calibrated run, each essay's "calibrated_probabilities" and a "calibration" object
// follow.
std::string ScoreJson(const tav::ScoringRunRecord& run, const std::string& project,
                      const tav::RunEvaluation* evaluation = nullptr,
                      const tav::ScoringRunRecord* calibrated = nullptr,
                      const tav::CalibrationMap* calibration = nullptr);

// One essay: its probabilities, the verdict's group and the revealing tokens, under the keys
// a set run's document has (null where a figure does not apply).
std::string OneEssayJson(const tav::OneEssayRecord& one, const std::string& project,
                         const std::string& file);

// The agreement of a run read from a scoring log.
std::string AgreementJson(const tav::ScoringRunRecord& run, const std::string& log,
                          const tav::RunEvaluation* evaluation = nullptr);

// The database statistics report's figures.
std::string StatsJson(const tav::DatabaseStatistics& stats, const std::string& project);

// The most informative tokens of a kind (1 words, 2 phrases, 3 arguments), as 'top' lists them.
std::string TopJson(const std::vector<tav::TopToken>& rows, int32_t kind, int32_t groups,
                    const std::string& project);

std::string CrossValidationJson(const tav::CrossValidationResult& result,
                                const std::string& project);

// A learning curve: per share of the training essays, the mean essays per fold and the mean and
// SD of accuracy and QWK over the folds.
std::string LearningCurveJson(const tav::LearningCurve& curve, const std::string& project);

}  // namespace cli

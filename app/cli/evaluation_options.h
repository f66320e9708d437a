// SPDX-License-Identifier: Apache-2.0
// The options of score, agreement and report that ask for the evaluation beyond the agreement
// report: a second rater, subgroups, bootstrap intervals, and the flags of essays that need a
// human with their thresholds. Without any of them every report stays as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "evaluation/calibration_map.h"
#include "evaluation/run_evaluation.h"
#include "evaluation/training_set.h"

namespace cli {

// The switches and the options with a value, for a command's KnownOptions.
extern const std::vector<std::string> kEvaluationFlags;
extern const std::vector<std::string> kEvaluationValues;

struct EvaluationRequest {
    bool report = false;      // the evaluation report (any option but --needs-human alone)
    bool needsHuman = false;  // the flagged essays
    tav::EvaluationOptions options;
    std::optional<tav::TrainingSet> training;  // read by PrepareFlags
    bool calibrated = false;                   // --calibrated: the project's calibration
    std::optional<tav::CalibrationMap> calibration;
};

// Reads the options and the files they name. Returns the exit status to stop with (a usage
// error, or a file that cannot be read) or nothing.
std::optional<int> ParseEvaluation(const ParsedArgs& parsed, const std::string& command,
                                   EvaluationRequest& request);

// Appends the options' names to a command's shape.
void AddEvaluationOptions(KnownOptions& options);

// With --needs-human and the project open: reads the training set (for the length range and
// its digest) and makes the run count each essay's words. False, after saying why, when the
// database failed.
bool PrepareFlags(EvaluationRequest& request);

// The scoring log's columns after the designed ones: the flags (with --needs-human), then the
// calibrated probabilities cal_1..cal_5 (with --calibrated).
void InstallLogColumns(const EvaluationRequest& request);

// Puts the run's word counting and the log's extra columns back as they were.
struct EndFlags {
    EndFlags() = default;
    EndFlags(const EndFlags&) = delete;
    EndFlags& operator=(const EndFlags&) = delete;
    ~EndFlags();
};

// The evaluation options in words, for a report.
std::string EvaluationOptionsText(const EvaluationRequest& request);

}  // namespace cli

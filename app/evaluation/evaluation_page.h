// SPDX-License-Identifier: Apache-2.0
// What the HTML evaluation report is given beyond a run: the run's evaluation, the evaluation's
// options in words, and the training set (its essay count and digest), when it was read.
#pragma once

#include <optional>
#include <string>

#include "evaluation/run_evaluation.h"
#include "evaluation/training_set.h"

namespace tav {

struct EvaluationPage {
    RunEvaluation evaluation;
    std::string options;  // the evaluation's own options, in words
    std::optional<TrainingSet> training;
};

}  // namespace tav

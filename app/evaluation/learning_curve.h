// SPDX-License-Identifier: Apache-2.0
// The learning curve: the cross-validation's accuracy and QWK (mean and SD over the folds) when
// each fold's model learns from 10 %, 20 %, ... 100 % of its training essays, so that a teacher
// sees whether more hand-scored essays would still help.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/agreement_report.h"

namespace tav {

struct LearningCurvePoint {
    int32_t percent = 0;
    double trained = 0;  // mean training essays of a fold
    MeanSd accuracy, qwk;
};

struct LearningCurve {
    int32_t folds = 0;
    uint64_t seed = 0;
    std::string summary;
    int32_t model = 1;
    std::vector<LearningCurvePoint> points;  // by percent, rising
};

// The shares of the training essays a curve is drawn at: 10, 20, ... 100.
std::vector<int32_t> CurvePercents();

// The point a cross-validation at `percent` gives.
LearningCurvePoint CurvePoint(int32_t percent, const CrossValidationResult& result);

// The pane's report (lines end in CR LF).
std::string LearningCurveReport(const LearningCurve& curve);

}  // namespace tav

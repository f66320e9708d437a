// SPDX-License-Identifier: Apache-2.0
// The learning curve as a chart: accuracy and QWK, each with a band of one SD over the folds,
// against the share of the training essays the folds' models learned from.
#pragma once

#include <memory>

#include "evaluation/learning_curve.h"

class QChart;

namespace tav {

std::unique_ptr<QChart> LearningCurveChart(const LearningCurve& curve);

}  // namespace tav

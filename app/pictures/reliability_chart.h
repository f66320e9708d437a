// SPDX-License-Identifier: Apache-2.0
// The reliability diagram of a run: for each tenth of the top probability, the share of its
// essays predicted right against their mean confidence, beside the diagonal of a model whose
// probabilities could be taken at their word.
#pragma once

#include <memory>

#include "evaluation/calibration.h"

class QChart;

namespace tav {

std::unique_ptr<QChart> ReliabilityChart(const CalibrationFigures& calibration);

}  // namespace tav

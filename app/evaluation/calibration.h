// SPDX-License-Identifier: Apache-2.0
// How far the model's probabilities can be taken at their word: the Brier score over all
// groups, and the reliability of the top probability (the share of essays right among those
// given a confidence in each tenth) with its expected calibration error.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scoring/run_record.h"

namespace tav {

inline constexpr int32_t kReliabilityBins = 10;

struct ReliabilityBin {
    double low = 0, high = 0;  // the bin holds confidences in (low, high] (the first also 0)
    int64_t essays = 0;
    std::optional<double> confidence;  // mean top probability of its essays
    std::optional<double> accuracy;    // share of its essays predicted right
};

struct CalibrationFigures {
    int64_t essays = 0;           // essays with an observed group and a prediction
    std::optional<double> brier;  // mean over essays of sum over groups (p - [observed])^2
    std::optional<double> ece;    // sum over bins of share of essays x |accuracy - confidence|
    std::vector<ReliabilityBin> bins;
};

// The bin of a confidence: the count of the inner edges k/bins that lie below it.
int32_t ReliabilityBinOf(double confidence, int32_t bins);

CalibrationFigures ComputeCalibration(const ScoringRunRecord& run, int32_t bins = kReliabilityBins);

}  // namespace tav

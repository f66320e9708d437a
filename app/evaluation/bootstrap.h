// SPDX-License-Identifier: Apache-2.0
// Percentile bootstrap intervals for the agreement figures: the essays (observed and predicted
// group) are drawn with replacement as many times as asked, and the 2.5th and 97.5th
// percentiles of each figure over the resamples bound its 95 % interval. The same seed draws
// the same resamples on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "scoring/agreement.h"

namespace tav {

inline constexpr int32_t kDefaultResamples = 1000;
inline constexpr uint64_t kDefaultBootstrapSeed = 1;

struct Interval {
    std::optional<double> low, high;
    int32_t defined = 0;  // resamples in which the figure was defined
};

struct AgreementIntervals {
    int32_t resamples = 0;
    uint64_t seed = 0;
    Interval accuracy, exact, adjacent, kappa, qwk, pearson;
};

// pairs: (observed, predicted) of every essay with an observed group; those without a predicted
// group (0) stay in the draws and out of the figures, as in the figures themselves.
AgreementIntervals BootstrapAgreement(const std::vector<std::pair<int32_t, int32_t>>& pairs,
                                      int32_t groups, int32_t resamples, uint64_t seed);

// The q-th quantile (0..1) of sorted values, interpolated linearly between neighbours.
double Quantile(const std::vector<double>& sorted, double q);

}  // namespace tav

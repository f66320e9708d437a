// SPDX-License-Identifier: Apache-2.0
#include "evaluation/calibration.h"

#include <algorithm>
#include <cmath>

namespace tav {

// Compares the probabilities of a scoring run with what was observed: the Brier score uses the
// probability of every group, the calibration error only the highest one, sorted into bins of
// equal width. ComputeCalibration sums per bin in one pass and then turns the sums into means.
// ReliabilityBinOf puts a value on an edge into the lower bin, so 0.5 with 4 bins goes to bin 1.
// `bins` must be at least 1.
int32_t ReliabilityBinOf(double confidence, int32_t bins) {
    const double step = 1.0 / bins;
    int32_t bin = 0;
    while (bin < bins - 1 && (bin + 1) * step < confidence) ++bin;
    return bin;
}

CalibrationFigures ComputeCalibration(const ScoringRunRecord& run, int32_t bins) {
    CalibrationFigures c;
    const double step = 1.0 / bins;
    std::vector<double> confidence(bins, 0), right(bins, 0);
    c.bins.resize(bins);
    for (int32_t b = 0; b < bins; ++b) {
        c.bins[b].low = b * step;
        // The last edge is set outright, as the product could miss 1.0 by rounding.
        c.bins[b].high = b + 1 == bins ? 1.0 : (b + 1) * step;
    }
    double brier = 0;
    for (const ScoredEssay& e : run.essays) {
        if (e.observed < 1 || e.predicted < 1 || e.probabilities.empty()) continue;
        ++c.essays;
        for (std::size_t g = 0; g < e.probabilities.size(); ++g) {
            // Groups count from 1, the vector from 0. Observed group 2 with 0.2, 0.7, 0.1 adds
            // 0.04 + 0.09 + 0.01 = 0.14.
            const double target = static_cast<int32_t>(g) + 1 == e.observed ? 1 : 0;
            brier += (e.probabilities[g] - target) * (e.probabilities[g] - target);
        }
        const double top = *std::max_element(e.probabilities.begin(), e.probabilities.end());
        const int32_t b = ReliabilityBinOf(top, bins);
        ++c.bins[b].essays;
        confidence[b] += top;
        if (e.predicted == e.observed) right[b] += 1;
    }
    if (c.essays == 0) return c;
    c.brier = brier / static_cast<double>(c.essays);
    double ece = 0;
    for (int32_t b = 0; b < bins; ++b) {
        ReliabilityBin& bin = c.bins[b];
        // An empty bin keeps its means unset and avoids a division by zero.
        if (bin.essays == 0) continue;
        const double n = static_cast<double>(bin.essays);
        bin.confidence = confidence[b] / n;
        bin.accuracy = right[b] / n;
        // A bin with 20 of 100 essays, confidence 0.9 and accuracy 0.75 adds 0.2 * 0.15 = 0.03.
        ece += n / static_cast<double>(c.essays) * std::abs(*bin.accuracy - *bin.confidence);
    }
    c.ece = ece;
    return c;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "pictures/chart_figures.h"

#include <algorithm>
#include <cmath>

namespace tav {

// Reduces scoring results to the numbers that charts plot: shares per table cell and counts per
// probability bin. A third step copies the folds' essays into one run record, so code written for
// a run can also take a cross-validation.
std::vector<HeatCell> HeatCells(const ConfusionCounts& table) {
    std::vector<HeatCell> cells;
    for (int32_t l = 1; l <= table.groups; ++l) {
        int64_t row = 0;
        // Index 0 holds essays without a prediction; they enter the total but get no cell: counts
        // 1, 6 and 3 give shares .6 and .3.
        for (int32_t m = 0; m <= table.groups; ++m) row += table.cells[l][m];
        for (int32_t m = 1; m <= table.groups; ++m) {
            const int64_t n = table.cells[l][m];
            cells.push_back({l, m, n, row > 0 ? static_cast<double>(n) / row : 0.0});
        }
    }
    return cells;
}

ConfidenceBins BinWinningProbabilities(const ScoringRunRecord& run) {
    ConfidenceBins bins;
    for (const ScoredEssay& e : run.essays) {
        if (e.observed < 1 || e.predicted < 1 ||
            e.predicted > static_cast<int32_t>(e.probabilities.size())) {
            continue;
        }
        // Group 1 sits at index 0; the check above keeps the index in range.
        const double p = e.probabilities[e.predicted - 1];
        // A probability of exactly 1 belongs to the top bin.
        const int bin =
            std::clamp(static_cast<int>(std::floor(p * kProbabilityBins)), 0, kProbabilityBins - 1);
        (e.predicted == e.observed ? bins.right : bins.wrong)[bin] += 1;
    }
    return bins;
}

ScoringRunRecord PooledFolds(const CrossValidationResult& result) {
    ScoringRunRecord run;
    run.what = 1;
    run.groups = result.groups;
    run.summary = result.summary;
    run.options.Model = result.model;
    for (const FoldResult& f : result.perFold) {
        run.essays.insert(run.essays.end(), f.essays.begin(), f.essays.end());
    }
    return run;
}

}  // namespace tav

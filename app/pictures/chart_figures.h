// SPDX-License-Identifier: Apache-2.0
// The counts the charts draw, read off a run record and its confusion table: each cell's share of
// its observed group, and the winning probability of right and of wrong predictions in ten bins.
// Counting only; every agreement figure comes from scoring/agreement.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scoring/agreement_report.h"
#include "scoring/run_record.h"

namespace tav {

// One cell of the observed × predicted table and its share of the observed group's essays
// (those without a prediction included), 0 when the group has none.
struct HeatCell {
    int32_t observed = 0;
    int32_t predicted = 0;
    int64_t count = 0;
    double rowShare = 0;
};

// Cells of groups 1..n, row by row.
std::vector<HeatCell> HeatCells(const ConfusionCounts& table);

inline constexpr int kProbabilityBins = 10;

// Essays by the probability of their predicted group, bins [0, .1), [.1, .2) ... [.9, 1];
// essays without an observed or a predicted group are left out.
struct ConfidenceBins {
    std::array<int64_t, kProbabilityBins> right{};
    std::array<int64_t, kProbabilityBins> wrong{};
};

ConfidenceBins BinWinningProbabilities(const ScoringRunRecord& run);

// The held-out essays of every fold as one Trial run, for the charts of a run.
ScoringRunRecord PooledFolds(const CrossValidationResult& result);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// How well predicted score groups agree with the observed (hand-scored) ones: quadratic weighted
// and unweighted kappa, exact and adjacent agreement, the correlation of the group numbers and
// per group precision, recall and F1. Pure arithmetic on a table of counts; a figure that the
// table cannot define is left empty and a note says why, so no report ever shows NaN.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// Counts of essays by observed group (rows 1..groups) and predicted group (columns 0..groups;
// column 0 holds essays for which no group could be predicted).
struct ConfusionCounts {
    int32_t groups = 0;
    std::vector<std::vector<int64_t>> cells;  // [observed][predicted], both 0..groups

    ConfusionCounts() = default;
    explicit ConfusionCounts(int32_t groupCount);
    // Observed or predicted groups outside 0..groups are ignored; observed 0 too (new essays).
    void Add(int32_t observed, int32_t predicted, int64_t count = 1);
    void AddTable(const ConfusionCounts& other);
};

struct GroupFigures {
    int32_t group = 0;
    int64_t count = 0;      // essays observed in the group (with a prediction)
    int64_t predicted = 0;  // essays predicted to be in the group
    int64_t correct = 0;
    std::optional<double> precision, recall, f1;
};

// Fractions are between 0 and 1 (reports print them as percentages).
struct AgreementFigures {
    int32_t groups = 0;
    int64_t essays = 0;              // essays with a predicted group: the figures are over these
    int64_t unpredicted = 0;         // essays left out because no group was predicted
    std::optional<double> accuracy;  // the run's accuracy: the share predicted correctly
    std::optional<double> qwk;       // quadratic weighted kappa
    std::optional<double> kappa;     // unweighted (Cohen's) kappa
    std::optional<double> exact;     // predicted group equal to the observed one
    std::optional<double> adjacent;  // predicted group at most one away
    std::optional<double> pearson;   // correlation of observed and predicted group numbers
    std::vector<GroupFigures> perGroup;  // groups 1..n at 0..n-1
    std::vector<std::string> notes;      // why figures are empty, in plain words
};

AgreementFigures ComputeAgreement(const ConfusionCounts& table);

// Mean and sample standard deviation of the values that are present; the deviation is empty
// for fewer than two values, the mean for none.
struct MeanSd {
    std::optional<double> mean, sd;
    int32_t present = 0;
};
MeanSd MeanAndSd(const std::vector<std::optional<double>>& values);

}  // namespace tav

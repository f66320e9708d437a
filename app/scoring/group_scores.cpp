// SPDX-License-Identifier: Apache-2.0
#include "scoring/group_scores.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace tav {

namespace {
// Far from both ends of the 80-bit range (about 1e-4951 .. 1e4932), yet rare enough to cost
// nothing: rescaling happens after a few hundred small factors at most.
constexpr long double kRescaleBelow = 1e-1000L;
}  // namespace

void KeepInRange(GroupScores& scores) {
    long double largest = 0;
    for (std::size_t g = 1; g < scores.size(); ++g) {
        if (scores[g] > largest) largest = scores[g];
    }
    if (largest <= 0 || largest >= kRescaleBelow) return;
    for (std::size_t g = 1; g < scores.size(); ++g) scores[g] /= largest;
}

void NormaliseScores(GroupScores& scores) {
    long double sum = 0;
    for (std::size_t g = 1; g < scores.size(); ++g) sum += scores[g];
    if (!(sum > 0)) return;
    for (std::size_t g = 1; g < scores.size(); ++g) scores[g] /= sum;
}

MultinomialProduct::MultinomialProduct(GroupScores& scores) : scores_(scores) {
    logs_.assign(scores.size(), 0.0L);
    for (std::size_t g = 1; g < scores.size(); ++g) {
        logs_[g] =
            scores[g] > 0 ? std::log(scores[g]) : -std::numeric_limits<long double>::infinity();
    }
}

void MultinomialProduct::Multiply(const double* p) {
    for (std::size_t g = 1; g < scores_.size(); ++g) {
        if (!(p[g] > 0)) continue;
        logs_[g] += std::log(static_cast<long double>(p[g]));
        if (outOfRange_ || !(scores_[g] > 0)) continue;
        scores_[g] *= p[g];
        // Below the smallest normal number the entry loses digits and soon becomes 0.
        if (scores_[g] < std::numeric_limits<long double>::min()) outOfRange_ = true;
    }
    if (!outOfRange_) KeepInRange(scores_);
}

void MultinomialProduct::Finish() {
    if (outOfRange_) {
        long double top = -std::numeric_limits<long double>::infinity();
        for (std::size_t g = 1; g < logs_.size(); ++g) top = std::max(top, logs_[g]);
        for (std::size_t g = 1; g < logs_.size(); ++g) {
            scores_[g] = std::isinf(logs_[g]) ? 0.0L : std::exp(logs_[g] - top);
        }
    }
    NormaliseScores(scores_);
}

}  // namespace tav

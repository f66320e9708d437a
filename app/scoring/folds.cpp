// SPDX-License-Identifier: Apache-2.0
#include "scoring/folds.h"

#include <numeric>
#include <random>
#include <utility>

namespace tav {

namespace {

// A uniform number below `bound` (at least 1), by rejection, from the fully specified
// 64-bit Mersenne Twister.
uint64_t Below(std::mt19937_64& generator, uint64_t bound) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t value = 0;
    do {
        value = generator();
    } while (value >= limit);
    return value % bound;
}

}  // namespace

std::vector<std::vector<int32_t>> StratifiedFolds(const std::vector<int64_t>& groupSizes,
                                                  int32_t folds, uint64_t seed) {
    std::vector<std::vector<int32_t>> assignment;
    if (folds < 1) folds = 1;
    std::mt19937_64 generator(seed);
    int64_t next = 0;  // the fold the next essay is dealt to, carried from group to group
    for (const int64_t size : groupSizes) {
        std::vector<int64_t> order(size > 0 ? size : 0);
        std::iota(order.begin(), order.end(), 0);
        for (int64_t i = static_cast<int64_t>(order.size()) - 1; i > 0; --i) {
            std::swap(order[i], order[Below(generator, static_cast<uint64_t>(i) + 1)]);
        }
        std::vector<int32_t> fold(order.size());
        for (const int64_t essay : order) {
            fold[essay] = static_cast<int32_t>(next % folds) + 1;
            ++next;
        }
        assignment.push_back(std::move(fold));
    }
    return assignment;
}

}  // namespace tav

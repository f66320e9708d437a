// SPDX-License-Identifier: Apache-2.0
// Stratified folds for cross-validation: each group's essays are shuffled by a seeded generator
// and dealt round the folds in turn, so every fold holds about 1/K of every group, and the same
// seed deals the same folds on any machine (the generator and the shuffle are our own, not the
// standard library's unspecified distributions).
#pragma once

#include <cstdint>
#include <vector>

namespace tav {

// For groups of the given sizes (group 1 at index 0), the fold 1..folds of each essay, in the
// order the essays are given. Fold sizes differ by at most one, also across groups.
std::vector<std::vector<int32_t>> StratifiedFolds(const std::vector<int64_t>& groupSizes,
                                                  int32_t folds, uint64_t seed);

}  // namespace tav

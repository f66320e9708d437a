// SPDX-License-Identifier: Apache-2.0
// The selected rows of one token kind as the scorers use them in memory: each row's token and
// p(1)..p(5) in the order the database returned them, and an index from token to its rows.
// The Bernoulli scorer's vocabulary and a set run's snapshot are both made of it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace tav {

struct ScoringRows {
    std::vector<std::string> vocab;
    std::vector<std::array<double, 6>> p;  // p(g) at [i][g], g = 1..5
    std::unordered_map<std::string, std::vector<std::size_t>> index;
    std::vector<std::size_t> rank;  // each row's place in the order of (vocab, row)
};

// Runs a select of the rows (column 1 vocab, columns firstP.. p1..pn, with the selection
// condition and the low-information cut exactly as the scorers send them) and keeps every
// row. An empty result when the statement fails, as a failed query gives no rows.
ScoringRows LoadScoringRows(const std::string& table, const std::string& condition,
                            const std::string& select, int firstP, int groups);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The SQL of the recomputation of probabilities and information gain: the essay count, the
// selection's column sums, the updates that store p1..pn, sum and entropy, and the expressions
// that readers compute them with instead when the stored ones are stale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// The pieces, each built in one place; exposed for the tests and the scorers.
struct RecomputeInputs {
    int32_t groups = 2;          // n
    std::vector<double> priors;  // 1..n
    double essays = 0;           // E
    double common = 1000;
    double rare = 40;
    int32_t wkeep = 0;
    int32_t model = 1;
    int32_t stopWords = 1;
    int32_t commonWords = 1;
    int32_t rareTokens = 1;
};

std::string TokenTableForRecompute(int32_t stemmed);  // stem only for exactly 1
std::string TokenSelectionCondition(int32_t kind, const RecomputeInputs& in);
std::string ProbabilityUpdateSql(const std::string& table, const std::string& condition,
                                 const RecomputeInputs& in, double vocabulary,
                                 const std::vector<double>& columnSums);
// sum (at 0) and p1..pn as SQL expressions of the count columns.
std::vector<std::string> ProbabilityExpressions(const RecomputeInputs& in, double vocabulary,
                                                const std::vector<double>& columnSums);
// The information gain from p1..pn given as texts p[1..n] (columns or expressions).
std::string EntropyExpression(const RecomputeInputs& in, const std::vector<std::string>& p);
std::string EntropyUpdateSql(const std::string& table, const std::string& condition,
                             const RecomputeInputs& in);
// Both updates as one statement, for SQLite, whose SET expressions all see the row as it was:
// p1..pn and sum as ProbabilityUpdateSql sets them, and the entropy as EntropyUpdateSql computes
// it from them, where its filter lets it (else it stays), with every prior times p and their
// sum formed once per row in a subquery. Each row is then written once, with the very values
// the two statements store.
std::string CombinedUpdateSql(const std::string& table, const std::string& condition,
                              const RecomputeInputs& in, double vocabulary,
                              const std::vector<double>& columnSums);
// A selection whose columns readers compute: its condition, and sum (at 0), p1..pn and entropy
// (at n + 1) as expressions ("" where the stored column stands).
struct ComputedSelection {
    std::string condition;
    std::vector<std::string> computed;
};
// The rows of `table` with the selections' columns computed and every other column and row as
// stored, as a FROM text named like the table.
std::string ComputedTableSql(const std::string& table, int32_t groups,
                             const std::vector<ComputedSelection>& selections);
// The essay counts of groups 1..groups.
std::string TrainsizeSql(int32_t groups);
// The selection's size and its count columns' sums.
std::string SelectionCountSql(const std::string& table, const std::string& condition,
                              const RecomputeInputs& in);
// The selection's tokens above the low-information threshold.
std::string LowInfoCountSql(const std::string& table, const std::string& condition, double lowinfo);

}  // namespace tav

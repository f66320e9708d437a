// SPDX-License-Identifier: Apache-2.0
// Brings the derived columns of a token table (p1..pn, sum, entropy) up to date for the tokens
// that the current options select, and builds the token selection condition that the scorers
// append to their statements so that they see exactly those rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// kind: 1 word, 2 phrase, 3 argument; below 1 or 4 becomes 1 (the caller's variable too).
// mode 1 builds the condition only; any other mode also recomputes, unless the stored
// probabilities were computed from the current counts with the current inputs already (their
// stamp says so); the vocabulary line is printed either way. kRecomputeForReading: a user who
// cannot write goes on without the recomputation (ModelReading then computes as it reads). When
// nothing is trained, condition is left as it was and, unless mode is 1, the user is told so. False
// when a statement failed: the user has been shown the database's message, and the caller stops.
bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode);
inline constexpr int32_t kRecomputeForReading = 2;

// Held by a command that reads the model inside a ConsistentReads snapshot. Check compares the
// stamps of the kinds with the counts version of the snapshot; for stale ones (a reader who may
// not write, or a trainer committed since the recomputation) ModelFrom gives the readers a query
// that computes the probabilities from the counts instead of the stored columns.
class ModelReading {
  public:
    ModelReading() = default;
    ~ModelReading();
    ModelReading(const ModelReading&) = delete;
    ModelReading& operator=(const ModelReading&) = delete;

    // False when a query failed (recorded for the caller).
    bool Check(const std::vector<int32_t>& kinds);
    // Whether some kind is computed as it is read.
    bool Computed() const { return computed_; }

  private:
    bool computed_ = false;
};

// What a statement that reads probabilities, sum or entropy names after FROM for `table`: the
// table itself, or while a ModelReading holds stale kinds of it, the query computing them.
std::string ModelFrom(const std::string& table);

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
std::string VocabularyLine(int32_t kind, int32_t stemmed, double count);

}  // namespace tav

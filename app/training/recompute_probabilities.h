// SPDX-License-Identifier: Apache-2.0
// Brings the derived columns of a token table (p1..pn, sum, entropy) up to date for the tokens
// that the current options select, and builds the token selection condition that the scorers
// append to their statements so that they see exactly those rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/probability_sql.h"

namespace tav {

// kind: 1 word, 2 phrase, 3 argument; below 1 or 4 becomes 1 (the caller's variable too).
// mode 1 builds the condition only; any other mode also recomputes, unless the stored
// probabilities were computed from the current counts with the current inputs already (their
// stamp says so); the vocabulary line is printed either way. kRecomputeForReading: a user who
// cannot write goes on without the recomputation (ModelReading then computes as it reads). When
// nothing is trained, condition is left as it was and, unless mode is 1, the user is told so. False
// when a statement failed: the user has been shown the database's message, and the caller stops.
// The token table is `table` (run1 or stem), or the one the scoring options choose
// (RecomputeTable).
bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode,
                            const std::string& table);
bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode);
// The table the scoring options choose: stem for Stemmed exactly 1, else run1.
std::string RecomputeTable();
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

std::string VocabularyLine(int32_t kind, int32_t stemmed, double count);

}  // namespace tav

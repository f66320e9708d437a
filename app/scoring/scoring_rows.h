// SPDX-License-Identifier: Apache-2.0
// The selected rows of one token kind as the scorers use them in memory: each row's token and
// p(1)..p(n) in the order the database returned them, and an index from token to its rows.
// The Bernoulli scorer's vocabulary and a set run's snapshot are both made of it. A row costs
// its token's bytes and some 30 bytes besides, so that millions of rows fit in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

class ScoringRows {
  public:
    // groups: how many p columns each row has (1..5).
    explicit ScoringRows(int groups = 5);

    // Room for `rows` rows of `bytes` token bytes in all, so that reading many rows never
    // holds two copies of them while a block grows.
    void Reserve(std::size_t rows, std::size_t bytes);
    // Appends a row: its token and p[1..groups]. Finish() then makes the index.
    void Add(std::string_view vocab, const double* p);
    void Finish();

    std::size_t Size() const { return starts_.size() - 1; }
    int Groups() const { return groups_; }
    std::string_view Vocab(std::size_t row) const {
        return std::string_view(arena_).substr(starts_[row], starts_[row + 1] - starts_[row]);
    }
    // The row's probabilities, p(g) at [g] for g = 1..Groups().
    const double* P(std::size_t row) const { return &p_[row * (groups_ + 1)]; }

    // The rows in the order of (token, row): a token's rows are neighbours there. Find gives
    // the places [first, last) of the token's rows in that order (empty when it has none), and
    // RowAt the row at a place.
    std::pair<uint32_t, uint32_t> Find(std::string_view token) const;
    uint32_t RowAt(uint32_t place) const { return order_[place]; }

    // After the parts were filled from a file: false when they do not fit together.
    bool Consistent() const;

    // The file that keeps the rows between runs reads and writes the parts whole.
    friend bool LoadSnapshotFile(const std::string& path, const std::string& key,
                                 ScoringRows& rows);
    friend void SaveSnapshotFile(const std::string& path, const std::string& key,
                                 const ScoringRows& rows);

  private:
    std::size_t Slot(std::string_view token) const;

    int groups_;
    std::string arena_;             // every token, one after the other
    std::vector<uint64_t> starts_;  // row i's token is arena_[starts_[i], starts_[i + 1])
    std::vector<double> p_;         // groups_ + 1 values per row, [0] unused
    std::vector<uint32_t> order_;   // rows sorted by (token, row)
    std::vector<uint32_t> slots_;   // open addressing: 1 + the place of a token's first row
};

// Runs a select of the rows (column 1 vocab, columns firstP.. p1..pn, with the selection
// condition and the low-information cut exactly as the scorers send them) and keeps every
// row. An empty result when the statement fails, as a failed query gives no rows.
ScoringRows LoadScoringRows(const std::string& table, const std::string& condition,
                            const std::string& select, int firstP, int groups);

}  // namespace tav

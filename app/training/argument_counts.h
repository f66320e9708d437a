// SPDX-License-Identifier: Apache-2.0
// The arguments a training batch gathers for one table, counted as pairs of the table's frequent
// words (their ranks in byte order) instead of as texts. An essay's arguments are every two of
// its frequent words, tens of thousands of them; building, hashing and comparing each one as a
// text was most of the program's own time, and a pair of ranks is two numbers. The texts are
// made only once per distinct argument, when the batch goes to the database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/arguments.h"
#include "training/token_batch.h"

namespace tav {

class ArgumentCounts {
  public:
    // frequent: the table's frequent words; table and group: where the counts go.
    ArgumentCounts(const FrequentWords& frequent, std::string table, int group);

    // Counts one essay's arguments (of its kept words), in their byte order. Once Distinct()
    // reaches `bound` calls `store` (which must Drain), also within the essay; false as soon as
    // `store` answers false.
    bool AddEssay(std::vector<std::string> keptWords, std::size_t bound,
                  const std::function<bool()>& store);

    bool Empty() const { return entries_.empty(); }
    std::size_t Distinct() const { return entries_.size(); }

    // Hands the counted arguments to `store` as TokenCounts of at most `chunk` tokens each, in
    // the order in which they were first counted (the order of a batch of texts), then forgets
    // them. The chunks may be stored one after another: an argument is new in the first chunk
    // that holds it only.
    bool Drain(std::size_t chunk, const std::function<bool(const TokenCounts&)>& store);
    // Forgets what was counted without storing it (a batch given up).
    void Forget();

  private:
    struct Entry {
        uint32_t first, second;  // first <= second
        int64_t v, w;
    };
    void Add(uint32_t first, uint32_t second, int64_t v);
    // The rare essay whose arguments are not every two distinct ranks in byte order: a frequent
    // word with more than one row makes the same argument more than once, and a byte at or below
    // the blank puts "a b" out of the order of its ranks. Its arguments are made as texts and
    // sorted, as the lookup would give them.
    void AddOutOfOrder(const std::vector<uint32_t>& rows);
    uint64_t DenseAt(uint64_t first, uint64_t second) const;
    uint32_t& Slot(uint32_t first, uint32_t second);
    void GrowHashed();

    std::string table_;
    int group_;
    std::vector<std::string> words_;  // the frequent words in byte order
    std::vector<uint8_t> pairable_;   // per rank: one row, no byte at or below the blank
    std::vector<int> rows_;           // per rank: its rows among the frequent words
    FrequentWords rank_;              // word -> rank (the map's value reused)
    std::vector<Entry> entries_;
    // Per pair: its entry's position + 1 (0: not counted yet). Dense (one slot for every two
    // ranks) while the frequent words are few enough, otherwise open-addressed.
    bool dense_ = true;
    std::vector<uint32_t> slots_;
    std::vector<uint64_t> keys_;  // the hashed slots' pairs (~0: free)
    std::vector<uint32_t> ranks_;
};

}  // namespace tav

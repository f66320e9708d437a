// SPDX-License-Identifier: Apache-2.0
// The counts a training or untraining batch gathers in memory for one table, kind and group
// before they go to the database. Kept flat (entries in a vector, an open-addressed index of
// them) because a batch looks up millions of tokens, and a node per token made that the
// program's largest cost.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A batch of training or untraining closes after about a second of work, so that progress and
// Cancel stay prompt and a kill loses little; and before its counts grow large, so that memory
// stays bounded.
inline constexpr auto kBatchTime = std::chrono::milliseconds(1000);
inline constexpr std::size_t kBatchTokens = 400000;

// The hash a batch and a run's filter of known tokens (known_filter.h) both use.
uint64_t TokenHash(std::string_view token);

// The tokens of one kind that a batch moves into or out of one table for one group: per token
// its occurrences (v) and the number of essays holding it (w), in the order in which the
// per-essay statements would have inserted the new ones (essay by essay, by byte value within
// an essay), so that new rows land in the same order as one essay at a time would put them.
class TokenCounts {
  public:
    struct Count {
        int64_t v = 0;
        int64_t w = 0;
    };
    struct Entry {
        std::string token;
        Count count;
        uint64_t hash = 0;
    };

    TokenCounts(std::string table, int32_t kind, int group);

    // One essay's tokens, one per occurrence (arguments once each).
    void AddEssay(const std::vector<std::string>& tokens);
    // A piece of one essay's tokens already in byte order, a run of equal tokens never split
    // between two pieces; the pieces of an essay come in byte order too.
    void AddSortedPiece(const std::vector<std::string>& tokens);
    // Adds v occurrences in w essays to the token.
    void AddCount(std::string_view token, int64_t v, int64_t w);
    // Forgets the counts once they are stored, so that a long essay's arguments go to the
    // database in parts within one transaction.
    void Clear();

    const std::string& Table() const { return table_; }
    int32_t Kind() const { return kind_; }
    int Group() const { return group_; }
    bool Empty() const { return entries_.empty(); }
    std::size_t Distinct() const { return entries_.size(); }
    // The tokens with their counts, in insertion order.
    const std::vector<Entry>& Entries() const { return entries_; }
    // The position of a token in Entries(), or -1.
    std::ptrdiff_t IndexOf(std::string_view token) const;

  private:
    template <typename Tokens>
    void AddRuns(const Tokens& sorted);
    // The entry of the token, made with zero counts when it is new.
    Entry& Find(std::string_view token);
    void Grow();

    std::string table_;
    int32_t kind_;
    int group_;
    std::vector<Entry> entries_;
    // Open addressing, linear probing; each slot holds the entry's position + 1 in its low half
    // (0: empty) and the hash's high half in its high half, so most misses never touch an entry.
    std::vector<uint64_t> slots_;
};

}  // namespace tav

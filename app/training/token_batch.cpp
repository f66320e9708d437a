// SPDX-License-Identifier: Apache-2.0
#include "training/token_batch.h"

#include <algorithm>
#include <functional>

namespace tav {
namespace {

// Counts tokens in memory through a hash index over a vector of entries. Essays and sorted pieces
// are cut into runs of equal tokens, and each run goes through Find, which returns the token's
// entry or appends a new one. The entries keep their insertion order while only the index is
// rebuilt as it grows. The slot count must stay a power of two, since positions are taken with a
// mask.
constexpr std::size_t kFirstSlots = 1024;

uint64_t Tag(uint64_t hash) {
    return hash & 0xffffffff00000000ULL;
}

}  // namespace

uint64_t TokenHash(std::string_view token) {
    return std::hash<std::string_view>{}(token);
}

TokenCounts::TokenCounts(std::string table, int32_t kind, int group)
    : table_(std::move(table)), kind_(kind), group_(group) {}

std::ptrdiff_t TokenCounts::IndexOf(std::string_view token) const {
    // Without slots the mask below would wrap to all ones and the probe would read outside the
    // vector.
    if (slots_.empty()) return -1;
    const uint64_t hash = TokenHash(token);
    const std::size_t mask = slots_.size() - 1;
    // The probe ends because Find keeps at least half the slots empty.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == 0) return -1;
        const std::size_t at = static_cast<std::size_t>(slot & 0xffffffffULL) - 1;
        if (Tag(slot) == Tag(hash) && entries_[at].token == token)
            return static_cast<std::ptrdiff_t>(at);
    }
}

TokenCounts::Entry& TokenCounts::Find(std::string_view token) {
    // At most half full, so that a probe ends soon.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const uint64_t hash = TokenHash(token);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == 0) {
            entries_.push_back(Entry{std::string(token), {}, hash});
            // Taken after the push, the size is the new entry's position plus 1: the first token
            // stores 1, so a used slot is never 0.
            slots_[i] = Tag(hash) | entries_.size();
            // The reference holds only until the next new token, which may move the entries.
            return entries_.back();
        }
        Entry& entry = entries_[static_cast<std::size_t>(slot & 0xffffffffULL) - 1];
        if (Tag(slot) == Tag(hash) && entry.token == token) return entry;
    }
}

void TokenCounts::Grow() {
    std::vector<uint64_t> slots(std::max(kFirstSlots, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        const uint64_t hash = entries_[at].hash;
        // The entries are distinct, so any free slot will do and no tokens are compared.
        std::size_t i = hash & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = Tag(hash) | (at + 1);
    }
    slots_.swap(slots);
}

template <typename Tokens>
void TokenCounts::AddRuns(const Tokens& sorted) {
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i + 1;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        Count& c = Find(sorted[i]).count;
        c.v += static_cast<int64_t>(j - i);
        // A run counts as one essay: a, a, b gives a v 2 and w 1, b v 1 and w 1. A run split over
        // two calls would add 2 to w.
        c.w += 1;
        i = j;
    }
}

void TokenCounts::AddEssay(const std::vector<std::string>& tokens) {
    // By byte value within the essay: the order in which one essay's new tokens are inserted.
    std::vector<std::string_view> sorted(tokens.begin(), tokens.end());
    std::sort(sorted.begin(), sorted.end());
    AddRuns(sorted);
}

void TokenCounts::AddSortedPiece(const std::vector<std::string>& tokens) {
    AddRuns(tokens);
}

void TokenCounts::AddCount(std::string_view token, int64_t v, int64_t w) {
    Count& c = Find(token).count;
    c.v += v;
    c.w += w;
}

void TokenCounts::Clear() {
    entries_.clear();
    // The slots must be emptied with the entries they point to; their number is kept for the next
    // fill.
    std::fill(slots_.begin(), slots_.end(), 0);
}

}  // namespace tav

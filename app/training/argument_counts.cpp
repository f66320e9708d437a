// SPDX-License-Identifier: Apache-2.0
#include "training/argument_counts.h"

#include <algorithm>

#include "project/store_sql.h"

namespace tav {
namespace {

// Frequent words up to this many pairs get a slot for every pair (4 bytes each, 64 MB at most;
// the demo's 1,600 words take 5 MB): an essay's pairs then touch the slots in order.
constexpr uint64_t kMostDensePairs = uint64_t{1} << 24;
// First size of the hashed table. It is a power of two and only ever doubles, because the probing
// masks with size minus one.
constexpr std::size_t kFirstHashed = 1 << 16;
// Marks an unused key. No pair can equal it, since ranks are made from int and stay below
// 0xFFFFFFFF.
constexpr uint64_t kFree = ~uint64_t{0};

// The first rank fills the high half: (1, 2) becomes 0x100000002.
uint64_t Key(uint32_t first, uint32_t second) {
    return uint64_t{first} << 32 | second;
}

// Brings the high half into the low bits; the mask keeps only those, and unmixed they would hold
// nothing but the second rank.
uint64_t Mix(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return key;
}

}  // namespace

// Ranks the frequent words by byte order. A rank indexes words_, pairable_ and rows_ alike, so the
// three must be filled together.
ArgumentCounts::ArgumentCounts(const FrequentWords& frequent, std::string table, int group)
    : table_(std::move(table)), group_(group) {
    words_.reserve(frequent.size());
    for (const auto& [word, rows] : frequent) words_.push_back(word);
    std::sort(words_.begin(), words_.end());
    pairable_.resize(words_.size());
    for (std::size_t r = 0; r < words_.size(); ++r) {
        const std::string& w = words_[r];
        // Plain words have one row and no byte up to the blank, so their pairs sort by text just
        // as by rank. A tab breaks this: "ab" ranks before "ab\tc", but "ab\tc x" sorts before "ab
        // x", as tab is below the blank.
        bool plain = frequent.at(w) == 1;
        for (char c : w) plain = plain && static_cast<unsigned char>(c) > ' ';
        pairable_[r] = plain ? 1 : 0;
        rank_.emplace(w, static_cast<int>(r));
        rows_.push_back(frequent.at(w));
    }
    const uint64_t n = words_.size();
    // The count includes each word paired with itself, which words of several rows need. Up to
    // 5,792 words stay dense.
    dense_ = n * (n + 1) / 2 <= kMostDensePairs;
}

// Counts the pairs of the essay's distinct frequent words, adding them in text order. Once bound
// entries are held, store is called to make room; when it answers false, counting stops and false
// is returned.
bool ArgumentCounts::AddEssay(std::vector<std::string> keptWords, std::size_t bound,
                              const std::function<bool()>& store) {
    // Ranks follow the same byte order, so sorting here makes them ascend below; it also lets
    // unique drop repeats.
    std::sort(keptWords.begin(), keptWords.end());
    keptWords.erase(std::unique(keptWords.begin(), keptWords.end()), keptWords.end());
    ranks_.clear();
    bool pairable = true;
    for (const std::string& w : keptWords) {
        if (w.find('\0') != std::string::npos) continue;  // never stored
        auto hit = rank_.find(w);
        if (hit == rank_.end()) continue;
        const auto r = static_cast<uint32_t>(hit->second);
        pairable = pairable && pairable_[r] != 0;
        ranks_.push_back(r);
    }
    if (!pairable) {
        std::vector<uint32_t> rows;
        // A word stands here once per row: two rows of a and one of b make "a a", "a b" and "a b".
        for (uint32_t r : ranks_) rows.insert(rows.end(), static_cast<std::size_t>(rows_[r]), r);
        AddOutOfOrder(rows);
        return entries_.size() < bound || store();
    }
    // Distinct ranks ascending: "ri rj" grows with i and then j.
    for (std::size_t i = 0; i + 1 < ranks_.size(); ++i) {
        for (std::size_t j = i + 1; j < ranks_.size(); ++j) Add(ranks_[i], ranks_[j], 1);
        // Looked at only after all pairs of one first word, so entries_ can pass the bound by that
        // many. Drain leaves ranks_ alone, so the loop can go on after it.
        if (entries_.size() >= bound && !store()) return false;
    }
    return true;
}

void ArgumentCounts::AddOutOfOrder(const std::vector<uint32_t>& rows) {
    struct Made {
        std::string text;
        uint32_t first, second;
    };
    std::vector<Made> made;
    if (rows.size() >= 2) made.reserve(rows.size() * (rows.size() - 1) / 2);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            made.push_back({words_[rows[i]] + " " + words_[rows[j]], rows[i], rows[j]});
    }
    // Brings equal texts together for the run count below. Being stable, it lets the pair made
    // first stand for its run.
    std::stable_sort(made.begin(), made.end(),
                     [](const Made& a, const Made& b) { return a.text < b.text; });
    // A run of equal texts is one argument made that many times in the essay.
    for (std::size_t i = 0; i < made.size();) {
        std::size_t j = i + 1;
        while (j < made.size() && made[j].text == made[i].text) ++j;
        Add(made[i].first, made[i].second, static_cast<int64_t>(j - i));
        i = j;
    }
}

// Sums v over the calls, while w rises by one a call, which is once per essay for a pair.
void ArgumentCounts::Add(uint32_t first, uint32_t second, int64_t v) {
    uint32_t& slot = Slot(first, second);
    if (slot == 0) {
        entries_.push_back(Entry{first, second, v, 1});
        // Slots hold the entry's index plus one, leaving 0 to mean none.
        slot = static_cast<uint32_t>(entries_.size());
    } else {
        Entry& e = entries_[slot - 1];
        e.v += v;
        e.w += 1;
    }
}

// Pairs first <= second, row by row of the first rank.
uint64_t ArgumentCounts::DenseAt(uint64_t first, uint64_t second) const {
    const uint64_t n = words_.size();
    // The rows before first hold n, n - 1 and so on. With 4 words, (1, 2) lies at 1 * 8 / 2 + 1 =
    // 5, after the 4 slots of row 0 and the pair (1, 1).
    return first * (2 * n - first + 1) / 2 + (second - first);
}

uint32_t& ArgumentCounts::Slot(uint32_t first, uint32_t second) {
    if (dense_) {
        // Allocated at the first pair; Forget zeroes the slots but keeps them.
        if (slots_.empty()) {
            const uint64_t n = words_.size();
            slots_.assign(n * (n + 1) / 2, 0);
        }
        return slots_[DenseAt(first, second)];
    }
    // At most half full.
    if ((entries_.size() + 1) * 2 > keys_.size()) GrowHashed();
    const uint64_t key = Key(first, second);
    const std::size_t mask = keys_.size() - 1;
    // Probes linearly, and ends because half the keys at least are free. A newly claimed slot is
    // still 0, which tells Add to append an entry.
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        if (keys_[i] == key) return slots_[i];
        if (keys_[i] == kFree) {
            keys_[i] = key;
            return slots_[i];
        }
    }
}

// Rebuilds the table from entries_, not from the old keys. The first growth past 65,536 keys comes
// when 32,768 entries are held.
void ArgumentCounts::GrowHashed() {
    std::vector<uint64_t> keys(std::max(kFirstHashed, keys_.size() * 2), kFree);
    std::vector<uint32_t> slots(keys.size(), 0);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        const uint64_t key = Key(entries_[at].first, entries_[at].second);
        std::size_t i = Mix(key) & mask;
        while (keys[i] != kFree) i = (i + 1) & mask;
        keys[i] = key;
        slots[i] = static_cast<uint32_t>(at + 1);
    }
    keys_.swap(keys);
    slots_.swap(slots);
}

// Hands the entries over in the order they were made, at most chunk at a time; chunk must be above
// 0 or the loop never advances. If store fails, all entries stay, those already handed over
// included.
bool ArgumentCounts::Drain(std::size_t chunk,
                           const std::function<bool(const TokenCounts&)>& store) {
    TokenCounts counts(table_, kArgument, group_);
    std::string token;
    for (std::size_t at = 0; at < entries_.size();) {
        const std::size_t end = std::min(entries_.size(), at + chunk);
        counts.Clear();
        for (; at < end; ++at) {
            const Entry& e = entries_[at];
            token.assign(words_[e.first]);
            token += ' ';
            token += words_[e.second];
            counts.AddCount(token, e.v, e.w);
        }
        if (!store(counts)) return false;
    }
    Forget();
    return true;
}

void ArgumentCounts::Forget() {
    if (dense_) {
        // Clears just the slots in use, found through entries_, which therefore must be emptied
        // last.
        for (const Entry& e : entries_) {
            slots_[DenseAt(e.first, e.second)] = 0;
        }
    } else {
        std::fill(keys_.begin(), keys_.end(), kFree);
        std::fill(slots_.begin(), slots_.end(), 0);
    }
    entries_.clear();
}

}  // namespace tav

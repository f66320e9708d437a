// SPDX-License-Identifier: Apache-2.0
#include "training/token_counts.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "text/arguments.h"
#include "text/stop_words.h"
#include "text/tokenizer.h"
#include "training/frequent_words.h"
#include "training/recompute_probabilities.h"
#include "training/token_store.h"

namespace tav {
namespace {

// The design's limit on lookup passes; occurrences beyond it are counted in one go afterwards.
constexpr int kMaxPasses = 101;

// The pending list: the essay's tokens in text order, one per occurrence. Removing "one
// occurrence of every found token" takes the first one still pending, as the text form would.
class PendingList {
  public:
    explicit PendingList(std::vector<std::string> tokens) : tokens_(std::move(tokens)) {
        removed_.assign(tokens_.size(), false);
        for (size_t i = 0; i < tokens_.size(); ++i) {
            Slot& slot = slots_[tokens_[i]];
            slot.positions.push_back(i);
            longest_ = std::max(longest_, tokens_[i].size());
        }
        left_ = tokens_.size();
    }

    bool Empty() const { return left_ == 0; }
    size_t Longest() const { return longest_; }

    std::string ListText() const {
        std::vector<std::string> remaining;
        remaining.reserve(left_);
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (!removed_[i]) remaining.push_back(tokens_[i]);
        }
        return TokenList(remaining);
    }

    // False when the token is not pending (the database returned something else).
    bool RemoveOne(const std::string& token) {
        auto it = slots_.find(token);
        if (it == slots_.end() || it->second.next >= it->second.positions.size()) return false;
        removed_[it->second.positions[it->second.next++]] = true;
        --left_;
        return true;
    }

    // The distinct pending tokens with their pending counts, sorted by byte value.
    std::map<std::string, int64_t> Remaining() const {
        std::map<std::string, int64_t> counts;
        for (const auto& [token, slot] : slots_) {
            const int64_t n = static_cast<int64_t>(slot.positions.size() - slot.next);
            if (n > 0) counts.emplace(token, n);
        }
        return counts;
    }

  private:
    struct Slot {
        std::vector<size_t> positions;
        size_t next = 0;
    };
    std::vector<std::string> tokens_;
    std::vector<bool> removed_;
    std::unordered_map<std::string, Slot> slots_;
    size_t longest_ = 0;
    size_t left_ = 0;
};

bool IsUnstemmed(const std::string& table) {
    return table == kUnstemmedTable;
}

// Runs the lookup passes; calls `onFound(found, pass)` for every non-empty result. The set of
// tokens found in pass 0 (every known token) goes to `known`.
template <typename OnFound>
bool RunPasses(PendingList& pending, const std::string& table, int32_t kind, bool adding,
               std::unordered_set<std::string>& known, OnFound onFound) {
    std::vector<std::string> found;
    for (int pass = 0; pass < kMaxPasses && !pending.Empty(); ++pass) {
        if (!QueryTexts(TokenLookupSql(table, pending.ListText(), kind, adding), pending.Longest(),
                        found)) {
            return false;
        }
        if (found.empty()) break;
        if (!onFound(TokenList(found), pass)) return false;
        bool removed = false;
        for (const std::string& token : found) {
            if (pass == 0) known.insert(token);
            removed = pending.RemoveOne(token) || removed;
        }
        if (!removed) break;  // nothing matched what was listed; another pass would repeat it
    }
    return true;
}

// Groups the known tokens still pending after the passes by their pending count.
std::map<int64_t, std::vector<std::string>> KnownLeftovers(
    const std::map<std::string, int64_t>& remaining, const std::unordered_set<std::string>& known) {
    std::map<int64_t, std::vector<std::string>> byCount;
    for (const auto& [token, count] : remaining) {
        if (known.count(token)) byCount[count].push_back(token);
    }
    return byCount;
}

}  // namespace

std::vector<std::string> PendingTokens(const std::string& text, int32_t kind,
                                       const std::string& table) {
    const bool stemmed = !IsUnstemmed(table);
    std::vector<std::string> words = KeptWords(text, stemmed, gProject.text);
    std::vector<std::string> tokens;
    if (kind == kPhrase) {
        tokens = MakePhrases(words);
    } else if (kind == kArgument) {
        tokens = FindArguments(words, ModelFrom(table));
    } else {
        tokens = std::move(words);
    }
    std::erase_if(tokens, [](const std::string& t) { return t.find('\0') != std::string::npos; });
    return tokens;
}

bool AddTokens(const std::string& text, int g, int32_t kind, const std::string& table) {
    PendingList pending(PendingTokens(text, kind, table));
    if (kind == kWord && IsUnstemmed(table)) {
        if (!RunStoreSql(TrainsizeAddSql(g))) return false;
    }
    if (pending.Empty()) return true;

    std::unordered_set<std::string> known;
    const bool passed =
        RunPasses(pending, table, kind, true, known, [&](const std::string& found, int pass) {
            return RunStoreSql(AddPassSql(table, g, found, kind, pass == 0));
        });
    if (!passed) return false;

    const std::map<std::string, int64_t> remaining = pending.Remaining();
    // A known token that occurs more often than the passes allow keeps every occurrence.
    for (const auto& [count, tokens] : KnownLeftovers(remaining, known)) {
        if (!RunStoreSql(AddRemainingSql(table, g, TokenList(tokens), kind, count))) return false;
    }
    for (const auto& [token, count] : remaining) {
        if (known.count(token)) continue;
        if (!RunStoreSql(InsertTokenSql(table, g, kind, token, count, StopFlag(token))))
            return false;
    }
    return true;
}

bool SubtractTokens(const std::string& text, int g, int32_t kind, const std::string& table) {
    PendingList pending(PendingTokens(text, kind, table));
    if (pending.Empty()) return true;

    std::unordered_set<std::string> known;
    const bool passed =
        RunPasses(pending, table, kind, false, known, [&](const std::string& found, int pass) {
            if (!RunStoreSql(SubtractPassSql(table, g, found, kind))) return false;
            return pass != 0 || RunStoreSql(SubtractEssaySql(table, g, found, kind));
        });
    if (!passed) return false;

    for (const auto& [count, tokens] : KnownLeftovers(pending.Remaining(), known)) {
        if (!RunStoreSql(SubtractRemainingSql(table, g, TokenList(tokens), kind, count)))
            return false;
    }
    return true;
}

}  // namespace tav

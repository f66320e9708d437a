// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_prefetch.h"

#include <algorithm>

#include "scoring/bernoulli_scorer.h"
#include "text/tokenizer.h"
#include "training/essay_file.h"
#include "training/store_sql.h"

namespace tav {

namespace {

// The texts read ahead at most: some 4,000 essays of mail, whose tokens take a few times that.
constexpr std::size_t kAheadBytes = 16u << 20;

void DropNulTokens(std::vector<std::string>& tokens) {
    std::erase_if(tokens, [](const std::string& t) { return t.find('\0') != std::string::npos; });
}

}  // namespace

bool PrepareEssay(const std::string& path, const KindFlags& fileKinds, const std::string& table,
                  const std::array<bool, 4>& coded, PreparedEssay& essay) {
    std::string text;
    if (!ReadEssayFile(path, text)) return false;
    essay.zap = IsZapText(text);
    const bool words = coded[1] && fileKinds[1] == 1;
    const bool phrases = coded[2] && fileKinds[2] == 1;
    if (words || phrases) {
        // As PendingTokens makes them, the kept words made once for both kinds.
        std::vector<std::string> kept = KeptWords(text, table != kUnstemmedTable);
        if (phrases) {
            std::vector<std::string> pairs = MakePhrases(kept);
            DropNulTokens(pairs);
            essay.tokens[2] = PackedTokens(pairs);
            essay.made[2] = true;
        }
        if (words) {
            DropNulTokens(kept);
            essay.tokens[1] = PackedTokens(kept);
            essay.made[1] = true;
        }
    }
    if (coded[3]) essay.text = std::move(text);
    return true;
}

EssayPrefetch::EssayPrefetch(std::vector<Item> items, std::string table,
                             std::array<bool, 4> coded)
    : items_(std::move(items)),
      table_(std::move(table)),
      coded_(coded),
      prepared_(items_.size()) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>(std::max(1u, cores / 2), items_.size());
    for (std::size_t t = 0; t < workers; ++t) workers_.emplace_back([this] { Work(); });
}

EssayPrefetch::~EssayPrefetch() {
    Stop();
}

void EssayPrefetch::Work() {
    for (std::size_t i; !stop_ && bytes_ < kAheadBytes && (i = next_++) < items_.size();) {
        auto essay = std::make_unique<PreparedEssay>();
        // An essay that cannot be read now is read again when it is scored.
        if (!PrepareEssay(items_[i].path, items_[i].kinds, table_, coded_, *essay)) continue;
        std::size_t size = essay->text.size();
        for (const PackedTokens& t : essay->tokens) size += t.size() * 4;
        bytes_ += std::max<std::size_t>(size, 1);
        prepared_[i] = std::move(essay);
    }
}

void EssayPrefetch::Stop() {
    stop_ = true;
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

const PreparedEssay* EssayPrefetch::Get(std::size_t i, const std::string& table,
                                        const std::array<bool, 4>& coded) const {
    if (!workers_.empty() || i >= prepared_.size() || table != table_ || coded != coded_)
        return nullptr;
    return prepared_[i].get();
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_prefetch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/bernoulli_scorer.h"
#include "sources/essay_source.h"
#include "text/tokenizer.h"
#include "training/essay_file.h"

namespace tav {

namespace {

// What the essays read ahead hold at most (their tokens, and their texts when kept): some
// 4,000 essays of mail.
constexpr std::size_t kAheadBytes = 16u << 20;
// A longer essay is left to the scorer, which holds one essay's tokens at a time per thread.
constexpr std::uintmax_t kLongestAhead = 1u << 20;

void DropNulTokens(std::vector<std::string>& tokens) {
    std::erase_if(tokens, [](const std::string& t) { return t.find('\0') != std::string::npos; });
}

}  // namespace

bool PrepareEssay(const std::string& path, const KindFlags& fileKinds, const std::string& table,
                  const std::array<bool, 4>& coded, PreparedEssay& essay) {
    std::string text;
    if (!ReadEssayFile(path, text) || !ToEssayText(path, text, gProject.text) ||
        !PackedTokens::Fits(4 * text.size()))
        return false;
    essay.zap = IsZapText(text);
    const bool words = coded[1] && fileKinds[1] == 1;
    const bool phrases = coded[2] && fileKinds[2] == 1;
    if (words || phrases) {
        // As PendingTokens makes them, the kept words made once for both kinds.
        std::vector<std::string> kept = KeptWords(text, table != kUnstemmedTable, gProject.text);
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

EssayPrefetch::EssayPrefetch(std::vector<Item> items, std::string table, std::array<bool, 4> coded)
    : items_(std::move(items)), table_(std::move(table)), coded_(coded), prepared_(items_.size()) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>(std::max(1u, cores / 2), items_.size());
    for (std::size_t t = 0; t < workers; ++t) workers_.emplace_back([this] { Work(); });
}

EssayPrefetch::~EssayPrefetch() {
    Stop();
}

void EssayPrefetch::Work() {
    for (std::size_t i; !stop_ && bytes_ < kAheadBytes && (i = next_++) < items_.size();) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(items_[i].path, error);
        if (error || size > kLongestAhead) continue;
        auto essay = std::make_unique<PreparedEssay>();
        // An essay that cannot be read now is read again when it is scored.
        if (!PrepareEssay(items_[i].path, items_[i].kinds, table_, coded_, *essay)) continue;
        std::size_t held = essay->text.capacity() + sizeof(PreparedEssay);
        for (const PackedTokens& t : essay->tokens) held += t.Bytes();
        bytes_ += held;
        prepared_[i] = std::move(essay);
    }
}

void EssayPrefetch::Stop() {
    stop_ = true;
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

std::unique_ptr<PreparedEssay> EssayPrefetch::Take(std::size_t i, const std::string& table,
                                                   const std::array<bool, 4>& coded) {
    if (!workers_.empty() || i >= prepared_.size() || table != table_ || coded != coded_)
        return nullptr;
    return std::move(prepared_[i]);
}

}  // namespace tav

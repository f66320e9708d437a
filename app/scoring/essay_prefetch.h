// SPDX-License-Identifier: Apache-2.0
// A set run's essays read and tokenized ahead, on worker threads, while the run recomputes the
// probabilities and reads the model: scoring them then only looks their tokens up. The tokens
// are those the scorers would make from the text themselves (arguments excepted: they need the
// model's frequent words, so the text is kept for them).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scoring/essay_scoring.h"
#include "scoring/packed_tokens.h"

namespace tav {

struct PreparedEssay {
    bool zap = false;            // the text that clears the Bernoulli vocabularies
    std::string text;            // kept only when arguments are coded
    std::array<bool, 4> made{};  // by kind 1..3: its tokens are in `tokens`
    std::array<PackedTokens, 4> tokens;
};

// Reads the file and makes the tokens of the coded kinds 1 and 2 that `fileKinds` covers, in
// the variant of `table`. False when the file cannot be read (or is too large to pack).
bool PrepareEssay(const std::string& path, const KindFlags& fileKinds, const std::string& table,
                  const std::array<bool, 4>& coded, PreparedEssay& essay);

class EssayPrefetch {
  public:
    struct Item {
        std::string path;
        KindFlags kinds = kAllKinds;
    };

    // Starts on half the cores (the run's own thread goes on with the database); takes the
    // essays in order until what they hold reaches a bound, so that a large set or long
    // essays add little to the run's peak memory.
    EssayPrefetch(std::vector<Item> items, std::string table, std::array<bool, 4> coded);
    ~EssayPrefetch();
    EssayPrefetch(const EssayPrefetch&) = delete;
    EssayPrefetch& operator=(const EssayPrefetch&) = delete;

    // Ends the workers after the essay each is on; the essays left are read by the scorer.
    void Stop();
    // Essay i, handed over once, when it was prepared for `table` and `coded` (after Stop);
    // else nullptr.
    std::unique_ptr<PreparedEssay> Take(std::size_t i, const std::string& table,
                                        const std::array<bool, 4>& coded);

  private:
    void Work();

    std::vector<Item> items_;
    std::string table_;
    std::array<bool, 4> coded_;
    std::vector<std::unique_ptr<PreparedEssay>> prepared_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> bytes_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/bernoulli_scorer.h"

#include <odelix.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <thread>
#include <unordered_map>

#include "project/checked_statement.h"
#include "project/store_sql.h"
#include "scoring/essay_tokens.h"
#include "scoring/scorer_explanation.h"
#include "text/store_numbers.h"

namespace tav {

namespace {

// The rows and the terms computed from them are kept together because scoring needs both: the rows
// find a token's row numbers, and the terms are indexed by those numbers.
struct Vocabulary {
    ScoringRows rows;
    BernoulliTerms terms;
};

// Keyed by the whole select text: condition, table and low-information cut together decide
// which rows the vocabulary holds.
std::map<std::string, Vocabulary>& Caches() {
    static std::map<std::string, Vocabulary> caches;
    return caches;
}

// A factor's logarithm, or 0 for one that the row-by-row product leaves out.
long double LogFactor(long double q) {
    return q > 0 && q < 1 ? std::log(q) : 0.0L;
}

}  // namespace

// Setting bit 0x20 turns an ASCII capital into its small letter ('Z' 0x5A becomes 'z' 0x7A). The
// length must be exactly three, so "zap" with a blank or line end after it is scored as an
// ordinary essay.
bool IsZapText(const std::string& text) {
    if (text.size() != 3) return false;
    const char* zap = "zap";
    for (int i = 0; i < 3; ++i) {
        if ((text[i] | 0x20) != zap[i]) return false;
    }
    return true;
}

BernoulliTerms::BernoulliTerms(const ScoringRows& vocabulary) {
    stride_ = vocabulary.Groups() + 1;
    const std::size_t rows = vocabulary.Size();
    present_.resize(rows * stride_);
    // The logarithms on every core, a block of rows at a time; each block's absent terms are
    // then summed in row order, so that the digits are those of one pass over the rows.
    constexpr std::size_t kBlock = 1 << 16;
    constexpr std::size_t kRowsPerThread = 8192;
    // One buffer serves all blocks. It needs no clearing, because every entry the summation reads
    // has been rewritten for the current block.
    std::vector<long double> absent(std::min(rows, kBlock) * stride_);
    auto logs = [&](std::size_t block, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const double* row = vocabulary.P(i);
            long double* a = &absent[(i - block) * stride_];
            for (int g = 1; g < stride_; ++g) {
                const long double p = row[g];
                a[g] = LogFactor(1 - p);
                present_[i * stride_ + g] = LogFactor(p) - a[g];
            }
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t block = 0; block < rows; block += kBlock) {
        const std::size_t end = std::min(rows, block + kBlock);
        const std::size_t n = end - block;
        // Small blocks are not worth extra threads: 20000 rows give 20000 / 8192 + 1 = 3 at most.
        // The calling thread takes rows 0 to 6665 itself, and the workers start at 6666 and 13333.
        // The ranges do not overlap, so the writes need no lock.
        const std::size_t threads = std::min(cores, n / kRowsPerThread + 1);
        std::vector<std::thread> workers;
        for (std::size_t t = 1; t < threads; ++t)
            workers.emplace_back(logs, block, block + n * t / threads, block + n * (t + 1) / threads);
        logs(block, block, block + n / threads);
        // All workers must be finished before the sums below read their logarithms.
        for (std::thread& w : workers) w.join();
        for (std::size_t i = 0; i < n; ++i) {
            for (int g = 1; g < stride_; ++g) absent_[g] += absent[i * stride_ + g];
        }
    }
}

void BernoulliTerms::Score(GroupScores& scores, const ScoringRows& vocabulary,
                           const std::vector<std::string>& tokens) const {
    ScoreTokens(scores, vocabulary, tokens);
}

void BernoulliTerms::Score(GroupScores& scores, const ScoringRows& vocabulary,
                           const PackedTokens& tokens) const {
    ScoreTokens(scores, vocabulary, tokens);
}

// Shared by both Score overloads; a token container only needs size(), indexing and elements that
// Find accepts. The scores come in as priors and leave normalised. The vocabulary must be the one
// the terms were built from, as row numbers index present_ directly.
template <class Tokens>
void BernoulliTerms::ScoreTokens(GroupScores& scores, const ScoringRows& vocabulary,
                                 const Tokens& tokens) const {
    // Each present row counts once however often its token occurs; summed in row order so
    // that the same essay always gives the same digits.
    std::vector<uint32_t> present;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        // Find yields a half-open range of places, empty for a token outside the vocabulary, which
        // then has no influence. RowAt translates each place into the row number that present_
        // uses.
        const auto [first, last] = vocabulary.Find(tokens[t]);
        for (uint32_t place = first; place < last; ++place)
            present.push_back(vocabulary.RowAt(place));
    }
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());

    const std::size_t size = std::min<std::size_t>(scores.size(), stride_);
    std::array<long double, 6> logs{};
    long double top = -std::numeric_limits<long double>::infinity();
    for (std::size_t g = 1; g < size; ++g) {
        if (!(scores[g] > 0)) continue;  // a group without prior stays at 0
        // Starts as if every token were absent, then corrects only the rows that occur. The cost
        // depends on the essay's tokens and not on the size of the vocabulary.
        long double sum = std::log(scores[g]) + absent_[g];
        for (uint32_t i : present) sum += present_[i * stride_ + g];
        logs[g] = sum;
        top = std::max(top, sum);
    }
    // Sums over a large vocabulary can be so negative that exp would give 0 for every group.
    // Subtracting the largest sets the best group to 1 and keeps the ratios: -1000 and -1002
    // become 1 and 0.135, or about 0.881 and 0.119 once normalised.
    for (std::size_t g = 1; g < size; ++g) {
        if (scores[g] > 0) scores[g] = std::exp(logs[g] - top);
    }
    NormaliseScores(scores);
}

void BernoulliProductExact(GroupScores& scores, const ScoringRows& vocabulary,
                           const std::vector<std::string>& tokens) {
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    // Presence by hashed lookup of the essay's tokens, never by scanning the essay per token.
    std::vector<char> present(vocabulary.Size(), 0);
    for (const std::string& t : tokens) {
        const auto [first, last] = vocabulary.Find(t);
        for (uint32_t place = first; place < last; ++place) present[vocabulary.RowAt(place)] = 1;
    }

    for (std::size_t i = 0; i < vocabulary.Size(); ++i) {
        long double d = 0;
        for (int32_t g = 1; g <= groups; ++g) {
            const long double p = vocabulary.P(i)[g];
            const long double q = present[i] ? p : 1 - p;
            if (q > 0 && q < 1) {
                scores[g] *= q;
                d += scores[g];
            }
        }
        // Dividing all groups by the same d keeps their ratios and stops the running product from
        // shrinking to 0. Priors 0.5 and 0.5 with factors 0.2 and 0.6 give 0.1 and 0.3, d = 0.4,
        // and so 0.25 and 0.75. When no factor counted, d is 0 and the division is skipped.
        if (d > 0) {
            for (int32_t g = 1; g <= groups; ++g) scores[g] /= d;
        }
    }
    NormaliseScores(scores);
}

int BernoulliCacheCount() {
    return static_cast<int>(Caches().size());
}

void ScoreBernoulli(GroupScores& scores, const std::string& essay, const std::string& condition,
                    int32_t kind, std::string& revealing, int32_t explain) {
    if (IsZapText(essay)) {
        Caches().clear();
        return;
    }
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    const std::string table = ScoringTable();
    const std::vector<std::string> tokens = EssayTokens(essay, kind, table);
    // An essay without tokens leaves revealing as it was. It is still scored below, with every
    // vocabulary token absent.
    if (!tokens.empty()) {
        if (explain == 1) {
            WideTextColumns wide(LongestToken(tokens));
            AppendExplanation(revealing, table, EssayInList(tokens), condition, groups, kind);
        } else {
            revealing.clear();
        }
    }

    const std::string select = ScorerSelectSql(table, condition) + LowInfoCut();
    // A hit skips the database load. An entry stays until "zap" clears the cache, so later changes
    // to the table's rows do not show under the same select text.
    auto found = Caches().find(select);
    if (found == Caches().end()) {
        // The count sizes the cache, as the design's scorer reads it first.
        RunChecked(kStmt, ScorerCountSql(table, condition));
        FetchChecked(kStmt);
        SQL_ResultColumnUInt(kDb, kStmt, 1);
        Vocabulary vocabulary{LoadScoringRows(table, condition, select, 3, 5), {}};
        // The terms hold numbers only and no reference to the rows, so the pair can be moved into
        // the map. Storing it last means that an exception during loading leaves no half-built
        // entry behind.
        vocabulary.terms = BernoulliTerms(vocabulary.rows);
        found = Caches().emplace(select, std::move(vocabulary)).first;
    }
    found->second.terms.Score(scores, found->second.rows, tokens);
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_snapshot.h"

#include <odelix.h>

#include <algorithm>

#include "project/checked_statement.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/bernoulli_scorer.h"
#include "scoring/essay_tokens.h"
#include "scoring/multinomial_scorer.h"
#include "scoring/snapshot_file.h"
#include "text/arguments.h"
#include "text/tokenizer.h"
#include "training/frequent_words.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_counts.h"
#include "training/token_store.h"

namespace tav {

void ScoringSnapshot::Load() {
    const ScoringOptions& o = gScoringOptions;
    model_ = o.Model;
    coded_ = {false, o.Words != 0, o.Phrases != 0, o.Arguments != 0};
    table_ = ScoringTable();
    priors_ = PriorScores();
    const int32_t groups = static_cast<int32_t>(priors_.size()) - 1;
    for (int32_t kind = 1; kind <= 3; ++kind) {
        rows_[kind] = ScoringRows{};
        bernoulli_[kind] = BernoulliTerms{};
        if (!coded_[kind]) continue;
        // Left empty when nothing is trained: the scorers' statements would then fail and
        // give no rows.
        std::string condition;
        int32_t k = kind;
        RecomputeProbabilities(condition, k, 1);
        if (condition.empty()) continue;
        // Only the columns scoring reads: the rows and their order are those of the scorers'
        // own select, and each value crosses the driver as text, so fewer columns read faster.
        const std::string select =
            SnapshotRowsSql(ModelFrom(table_), groups, condition + LowInfoCut());
        // Rows kept from an earlier run for this very model and select are read from their
        // file; otherwise from the database, and kept for the next run.
        const std::string key = SnapshotKey(table_, kind, select);
        const std::string path = key.empty() ? std::string() : SnapshotPath(table_, kind);
        if (key.empty() || !LoadSnapshotFile(path, key, rows_[kind])) {
            rows_[kind] = LoadScoringRows(table_, condition, select, 2, groups);
            if (!key.empty() && !DatabaseFailed()) SaveSnapshotFile(path, key, rows_[kind]);
        }
        if (model_ == 2) bernoulli_[kind] = BernoulliTerms(rows_[kind]);
    }
    frequent_.clear();
    if (coded_[3] && !LoadFrequentWords(table_, frequent_)) RecordDatabaseFailure();
}

// Built as PendingTokens builds them, with the arguments' frequent words from memory.
std::vector<std::string> ScoringSnapshot::Tokens(const std::string& text, int32_t kind) const {
    if (kind != 3) return EssayTokens(text, kind, table_);
    std::vector<std::string> tokens =
        ArgumentPairs(FrequentRows(KeptWords(text, table_ != "run1", gProject.text), frequent_));
    std::erase_if(tokens, [](const std::string& t) { return t.find('\0') != std::string::npos; });
    return tokens;
}

template <class ScoreKind>
GroupScores ScoringSnapshot::Product(const KindFlags& fileKinds, bool zap,
                                     const ScoreKind& scoreKind) const {
    const std::size_t size = priors_.size();
    GroupScores product(size, 1.0L);
    product[0] = 0;
    for (int32_t kind = 1; kind <= 3; ++kind) {
        if (!coded_[kind] || fileKinds[kind] != 1) continue;
        GroupScores scores = priors_;
        // (The Bernoulli scorer takes the text "zap" for the order to clear its caches and
        // leaves the priors as they are.)
        if (model_ == 1 || !zap) scoreKind(scores, kind);
        for (std::size_t g = 1; g < size; ++g) product[g] *= scores[g];
        KeepInRange(product);
    }
    NormaliseScores(product);
    return product;
}

GroupScores ScoringSnapshot::Score(const std::string& text, const KindFlags& fileKinds) const {
    return Product(fileKinds, model_ != 1 && IsZapText(text),
                   [&](GroupScores& scores, int32_t kind) {
                       if (model_ == 1) {
                           MultiplyRows(scores, rows_[kind], Tokens(text, kind));
                       } else {
                           bernoulli_[kind].Score(scores, rows_[kind], Tokens(text, kind));
                       }
                   });
}

GroupScores ScoringSnapshot::Score(const PreparedEssay& essay, const KindFlags& fileKinds) const {
    return Product(fileKinds, essay.zap, [&](GroupScores& scores, int32_t kind) {
        if (!essay.made[kind]) {
            const std::vector<std::string> tokens = Tokens(essay.text, kind);
            if (model_ == 1) {
                MultiplyRows(scores, rows_[kind], tokens);
            } else {
                bernoulli_[kind].Score(scores, rows_[kind], tokens);
            }
        } else if (model_ == 1) {
            MultiplyRows(scores, rows_[kind], essay.tokens[kind]);
        } else {
            bernoulli_[kind].Score(scores, rows_[kind], essay.tokens[kind]);
        }
    });
}

namespace {

template <class Tokens>
ScoringSnapshot::WordEvidence Known(const ScoringRows& rows, const Tokens& tokens) {
    ScoringSnapshot::WordEvidence e{static_cast<int64_t>(tokens.size()), 0};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto [first, last] = rows.Find(tokens[i]);
        if (first != last) ++e.known;
    }
    return e;
}

}  // namespace

ScoringSnapshot::WordEvidence ScoringSnapshot::Evidence(const std::string& text) const {
    if (!coded_[1]) return {};
    return Known(rows_[1], Tokens(text, 1));
}

ScoringSnapshot::WordEvidence ScoringSnapshot::Evidence(const PreparedEssay& essay) const {
    if (!coded_[1]) return {};
    if (!essay.made[1]) return essay.text.empty() ? WordEvidence{} : Evidence(essay.text);
    return Known(rows_[1], essay.tokens[1]);
}

}  // namespace tav

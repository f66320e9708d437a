#include "scoring/bernoulli_scorer.h"

#include <odelix.h>

#include <array>
#include <map>
#include <unordered_map>

#include "project/checked_statement.h"
#include "scoring/essay_tokens.h"
#include "scoring/scorer_explanation.h"

namespace tav {

namespace {

// Keyed by the whole select text: condition, table and low-information cut together decide
// which rows the vocabulary holds.
std::map<std::string, ScoringRows>& Caches() {
    static std::map<std::string, ScoringRows> caches;
    return caches;
}

}  // namespace

bool IsZapText(const std::string& text) {
    if (text.size() != 3) return false;
    const char* zap = "zap";
    for (int i = 0; i < 3; ++i) {
        if ((text[i] | 0x20) != zap[i]) return false;
    }
    return true;
}

void BernoulliProduct(GroupScores& scores, const ScoringRows& vocabulary,
                      const std::vector<std::string>& tokens) {
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    // Presence by hashed lookup of the essay's tokens, never by scanning the essay per token.
    std::vector<char> present(vocabulary.p.size(), 0);
    for (const std::string& t : tokens) {
        auto hit = vocabulary.index.find(t);
        if (hit == vocabulary.index.end()) continue;
        for (std::size_t i : hit->second) present[i] = 1;
    }

    for (std::size_t i = 0; i < vocabulary.p.size(); ++i) {
        long double d = 0;
        for (int32_t g = 1; g <= groups; ++g) {
            const long double p = vocabulary.p[i][g];
            const long double q = present[i] ? p : 1 - p;
            if (q > 0 && q < 1) {
                scores[g] *= q;
                d += scores[g];
            }
        }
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
    if (!tokens.empty()) {
        if (explain == 1) {
            WideTextColumns wide(LongestToken(tokens));
            AppendExplanation(revealing, table, EssayInList(tokens), condition, groups);
        } else {
            revealing.clear();
        }
    }

    const std::string select = ScorerSelectSql(table, condition) + LowInfoCut();
    auto found = Caches().find(select);
    if (found == Caches().end()) {
        // The count sizes the cache, as the design's scorer reads it first.
        RunChecked(1, "select count(p1) from " + table + " WHERE " + condition);
        FetchChecked(1);
        SQL_ResultColumnUInt(1, 1, 1);
        found = Caches().emplace(select, LoadScoringRows(table, condition, select, 3, 5)).first;
    }
    BernoulliProduct(scores, found->second, tokens);
}

}  // namespace tav

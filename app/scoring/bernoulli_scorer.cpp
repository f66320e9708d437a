#include "scoring/bernoulli_scorer.h"

#include <odelix.h>

#include <array>
#include <map>
#include <unordered_map>

#include "scoring/essay_tokens.h"
#include "scoring/scorer_explanation.h"

namespace tav {

namespace {

struct Vocabulary {
    std::vector<std::array<double, 6>> p;                             // p(g, i) at [i][g], g = 1..5
    std::unordered_map<std::string, std::vector<std::size_t>> index;  // token -> rows
};

// Keyed by the whole select text: condition, table and low-information cut together decide
// which rows the vocabulary holds.
std::map<std::string, Vocabulary>& Caches() {
    static std::map<std::string, Vocabulary> caches;
    return caches;
}

bool IsZap(const std::string& text) {
    if (text.size() != 3) return false;
    const char* zap = "zap";
    for (int i = 0; i < 3; ++i) {
        if ((text[i] | 0x20) != zap[i]) return false;
    }
    return true;
}

Vocabulary LoadVocabulary(const std::string& table, const std::string& condition,
                          const std::string& select) {
    Vocabulary v;
    SQL_Statement(1, 1, 3, "select count(p1) from " + table + " WHERE " + condition);
    SQL_FetchResult(1, 1, 0);
    const uint32_t size = SQL_ResultColumnUInt(1, 1, 1);
    // Four bytes per character covers any encoding the length function may count in.
    SQL_Statement(1, 1, 3, "select max(length(Vocab)) from " + table + " WHERE " + condition);
    SQL_FetchResult(1, 1, 0);
    WideTextColumns wide(4 * static_cast<std::size_t>(SQL_ResultColumnUInt(1, 1, 1)));
    v.p.reserve(size);
    v.index.reserve(size);
    SQL_Statement(1, 1, 3, select);
    while (FetchRow(1)) {
        std::array<double, 6> row{};
        for (int g = 1; g <= 5; ++g) row[g] = SQL_ResultColumnFloat(1, 1, g + 2);
        v.index[ColumnToken(1, 1)].push_back(v.p.size());
        v.p.push_back(row);
    }
    return v;
}

}  // namespace

int BernoulliCacheCount() {
    return static_cast<int>(Caches().size());
}

void ScoreBernoulli(GroupScores& scores, const std::string& essay, const std::string& condition,
                    int32_t kind, std::string& revealing, int32_t explain) {
    if (IsZap(essay)) {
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
        found = Caches().emplace(select, LoadVocabulary(table, condition, select)).first;
    }
    const Vocabulary& vocabulary = found->second;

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

}  // namespace tav

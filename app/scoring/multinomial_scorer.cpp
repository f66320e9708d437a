// SPDX-License-Identifier: Apache-2.0
#include "scoring/multinomial_scorer.h"

#include <odelix.h>

#include <algorithm>

#include "project/checked_statement.h"
#include "project/store_sql.h"
#include "scoring/essay_tokens.h"
#include "scoring/scorer_explanation.h"
#include "text/store_numbers.h"

namespace tav {

// Turns a group's priors into its probabilities for one token kind, by two routes: rows selected
// from the database, or rows already held in memory. Both feed a MultinomialProduct, leave out
// rows with a p of 0 and end by normalising, so an essay without tokens gets its normalised priors
// back. The scores argument is input and result at once and must hold the priors before the call;
// its size sets the number of groups.
void ScoreMultinomial(GroupScores& scores, const std::string& essay, const std::string& condition,
                      int32_t kind, std::string& revealing, int32_t explain) {
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    const std::string table = ScoringTable();
    const std::vector<std::string> tokens = EssayTokens(essay, kind, table);
    if (!tokens.empty()) {
        const std::string inList = EssayInList(tokens);
        // Stands before the statements are run and lives until the last row is fetched, so that a
        // token as long as the essay's longest still comes back whole.
        WideTextColumns wide(LongestToken(tokens));
        if (explain == 1) {
            AppendExplanation(revealing, table, inList, condition, groups, kind);
            revealing += "\r\n";
        } else {
            revealing.clear();
        }
        RunChecked(1, ScorerSelectSql(table, TokensInWhereSql(inList, condition)) + LowInfoCut());
        std::vector<double> p(groups + 1, 0.0);
        MultinomialProduct product(scores);
        while (FetchRow(kStmt)) {
            bool recomputed = true;
            for (int32_t g = 1; g <= groups; ++g) {
                // The select yields vocab, sum, p1 and so on, so group 1 is column 3; p[0] stays
                // unused.
                p[g] = SQL_ResultColumnFloat(kDb, kStmt, g + 2);
                // One 0 drops the whole row. Multiply passes over only the groups that are 0, so
                // with p of 0 and .2 group 2 alone would shrink and the ratio would be wrong.
                if (p[g] == 0) recomputed = false;
            }
            if (recomputed) product.Multiply(p.data());
        }
        product.Finish();
        return;
    }
    NormaliseScores(scores);
}

namespace {

// Serves string vectors and PackedTokens alike: it needs only empty(), size() and an index that
// Find accepts.
template <class Tokens>
void MultiplyTokens(GroupScores& scores, const ScoringRows& rows, const Tokens& tokens) {
    if (tokens.empty()) {
        NormaliseScores(scores);
        return;
    }
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    // Places in the order of (token, row): each taken row once, multiplied in that order.
    std::vector<uint32_t> taken;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto [first, last] = rows.Find(tokens[i]);
        // The range is half-open, so equal ends add nothing.
        for (uint32_t place = first; place < last; ++place) taken.push_back(place);
    }
    // A token repeated in the essay finds the same places again, but a select returns each row
    // once. Places 7, 8, 3, 7 become 3, 7, 8; the sort must come first because unique removes only
    // neighbours.
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    MultinomialProduct product(scores);
    for (uint32_t place : taken) {
        const double* p = rows.P(rows.RowAt(place));
        bool recomputed = true;
        for (int32_t g = 1; g <= groups; ++g) {
            if (p[g] == 0) recomputed = false;
        }
        if (recomputed) product.Multiply(p);
    }
    product.Finish();
}

}  // namespace

void MultiplyRows(GroupScores& scores, const ScoringRows& rows,
                  const std::vector<std::string>& tokens) {
    MultiplyTokens(scores, rows, tokens);
}

void MultiplyRows(GroupScores& scores, const ScoringRows& rows, const PackedTokens& tokens) {
    MultiplyTokens(scores, rows, tokens);
}

}  // namespace tav

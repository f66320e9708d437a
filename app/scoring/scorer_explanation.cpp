// SPDX-License-Identifier: Apache-2.0
#include "scoring/scorer_explanation.h"

#include <odelix.h>
#include <sqlext.h>

#include "project/checked_statement.h"
#include "project/store_sql.h"
#include "scoring/essay_tokens.h"
#include "text/display_text.h"
#include "text/number_text.h"
#include "text/store_numbers.h"

namespace tav {

std::string ExplanationHeading(int32_t groups) {
    std::string text = "Token                       Freq/1000          Odds for Group\r\n";
    text += std::string(38, ' ');
    for (int32_t g = 1; g <= groups; ++g) text += "  " + MaskedNumberText(g, "   ##") + "  ";
    return text + "\r\n";
}

// Only positive entries enter the total, so the shares add up to about 100. With p(1..4) = 0.2, 0,
// -1, 0.6 the total is 0.8 and the result is 25, 0, 0, 75.
std::vector<double> OddsShares(const std::vector<double>& p, int32_t groups) {
    double total = 0;
    for (int32_t g = 1; g <= groups; ++g) {
        if (p[g] > 0) total += p[g];
    }
    std::vector<double> shares;
    for (int32_t g = 1; g <= groups; ++g) {
        // A row without any positive probability shows 0 rather than a division by zero.
        shares.push_back(total > 0 && p[g] > 0 ? 100.0 * p[g] / total : 0.0);
    }
    return shares;
}

std::string ExplanationRow(const std::string& token, double sum, const std::vector<double>& p,
                           int32_t groups) {
    std::string row =
        PadColumn(DisplayToken(token), 29, 2) + MaskedNumberText(sum, "* ####.##") + "    ";
    for (double share : OddsShares(p, groups))
        row += " " + MaskedNumberText(share, "* ####.#") + "%";
    return row + "\r\n";
}

// One list for the whole program, handed out by reference so that a caller can clear it;
// AppendExplanation only adds to it.
std::vector<RevealingToken>& ExplainedTokens() {
    static std::vector<RevealingToken> tokens;
    return tokens;
}

void AppendExplanation(std::string& revealing, const std::string& table, const std::string& inList,
                       const std::string& condition, int32_t groups, int32_t kind) {
    // The limit stays on the shared statement until it is set back below, so it must not outlive
    // this query.
    SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, 50);
    RunChecked(kStmt, ScorerSelectSql(table, TokensInWhereSql(inList, condition)) +
                          MostInformativeFirstSql());
    revealing += ExplanationHeading(groups);
    // Index 0 stays unused, so that group g is found at p[g].
    std::vector<double> p(groups + 1, 0.0);
    for (int row = 0; row < kExplanationRows; ++row) {
        // Fewer rows than the limit end the table early; with none, only the heading is added.
        if (!FetchRow(kStmt)) break;
        // Column 1 is the token and column 2 its sum, so group 1 starts at column 3; with three
        // groups, columns 3 to 5 are read.
        for (int32_t g = 1; g <= groups; ++g) p[g] = SQL_ResultColumnFloat(kDb, kStmt, g + 2);
        const std::string token = ColumnToken(kStmt, 1);
        const double sum = SQL_ResultColumnFloat(kDb, kStmt, 2);
        revealing += ExplanationRow(token, sum, p, groups);
        ExplainedTokens().push_back({token, kind, sum, OddsShares(p, groups)});
    }
    // For ODBC 0 means no limit, so later queries on this statement get all their rows again.
    SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, 0);
}

}  // namespace tav

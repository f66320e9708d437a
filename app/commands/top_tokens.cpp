// SPDX-License-Identifier: Apache-2.0
#include "commands/top_tokens.h"

#include <odelix.h>
#include <sqlext.h>

#include "project/checked_statement.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/essay_tokens.h"
#include "text/display_text.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_store.h"
#include "ui/append_output.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Recomputes one kind of token, reads its best rows from the database and appends them to the
// output as fixed-width text. ListTopTokens does the reading; TopTokensHeading and TopTokensRow
// only build strings, and their widths must be changed together or the columns drift apart. The
// row limit set on kStmt is lifted on both ways out that follow it.
constexpr int32_t kTopRows = 100;

const char* ListTitle(int32_t kind) {
    return kind == 2 ? "Top Phrases" : kind == 3 ? "Top Arguements" : "Top Words";
}

// The test matters because a negative count would turn into a huge size in the string constructor.
std::string Blanks(int32_t count) {
    return count > 0 ? std::string(count, ' ') : "";
}

}  // namespace

std::vector<std::string> TopTokensHeading(int32_t groups) {
    // The gaps grow with the groups: 4 groups give 8 * 4 - 12 = 20 and 8 * 4 - 16 = 16 blanks,
    // while 1 group gives -4 and -8 and so none.
    std::vector<std::string> pieces = {
        "\r\n" + Blanks(15),     Blanks(8 * groups - 12),      "Frequency  ",
        Blanks(8 * groups - 16), "  Probability     Adjusted", "\r\n     term           "};
    std::string columns;
    for (int32_t g = 1; g <= groups; ++g) columns += PadField(SignedNumberText(g), 6, 1);
    // Six characters and two blanks match the width of 8 that TopTokensRow gives a probability.
    for (int32_t g = 1; g <= groups; ++g) columns += PadField(SignedNumberText(g), 6, 1) + "  ";
    pieces.push_back(columns + " Info Gain\r\n\r\n");
    return pieces;
}

std::string TopTokensRow(int32_t rank, const std::string& token, const std::vector<double>& counts,
                         const std::vector<double>& p, double entropy, int32_t groups) {
    std::string row =
        PadField(SignedNumberText(rank), 4, 1) + " " + PadColumn(DisplayToken(token), 15, 2);
    // Both vectors need groups + 1 elements; element 0 is not read.
    for (int32_t g = 1; g <= groups; ++g) row += PadField(SignedNumberText(counts[g]), 6, 1);
    for (int32_t g = 1; g <= groups; ++g) row += PadField(MaskedNumberText(p[g], ".#####"), 8, 1);
    return row + PadField(MaskedNumberText(entropy, ".####"), 9, 1) + "\r\n";
}

bool ListTopTokens(int32_t kind, std::vector<TopToken>* rows) {
    // These are the global options, changed in place and not put back here. One of Words, Phrases
    // and Arguments ends up on; a kind other than 2 or 3 counts as words.
    ScoringOptions& o = gScoringOptions;
    o.StopWords = 1;
    o.CommonWords = 1;
    o.Words = 0;
    o.Phrases = 0;
    o.Arguments = 0;
    o.Stemmed = 0;
    (kind == 2 ? o.Phrases : kind == 3 ? o.Arguments : o.Words) = 1;

    std::string condition;
    int32_t k = kind;
    if (!RecomputeProbabilities(condition, k, kRecomputeForReading)) return false;
    // The list is read from one snapshot, stale probabilities computed as they are read.
    const ConsistentReads hold;
    if (!hold.Failure().empty()) {
        hold.TellNotHeld();
        return false;
    }
    ModelReading model;
    // Takes away a failure left by earlier work, so that the box below tells of this check.
    TakeDatabaseFailure();
    if (!model.Check({k})) {
        Ws().MessageBox("Database error: the list could not be read.\r\n" + TakeDatabaseFailure(),
                        "Tavolin", Buttons::Ok, Icon::Error);
        return false;
    }
    AppendOutput(std::string(ListTitle(kind)) + "\r\n");

    const int32_t groups = gProject.incats;
    SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, kTopRows);
    TakeDatabaseFailure();
    bool hasRow =
        RunChecked(kStmt, TopTokensSql(ModelFrom(kUnstemmedTable), kind)) && FetchRow(kStmt);
    // No row and no failure is an empty list: the heading is still written and the result is true.
    if (DatabaseFailed()) {
        SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, 0);
        Ws().MessageBox("Database error: the list could not be read.\r\n" + TakeDatabaseFailure(),
                        "Tavolin", Buttons::Ok, Icon::Error);
        return false;
    }
    for (const std::string& piece : TopTokensHeading(groups)) AppendOutput(piece);

    std::vector<double> counts(groups + 1, 0.0);
    std::vector<double> p(groups + 1, 0.0);
    for (int32_t i = 1; i <= kTopRows && hasRow; ++i) {
        for (int32_t g = 1; g <= groups; ++g) {
            // Column 1 is the token, 2 to 6 hold the counts, 7 to 11 the probabilities and 12 the
            // information gain, which leaves room for five groups.
            counts[g] = SQL_ResultColumnUInt(kDb, kStmt, g + 1);
            p[g] = SQL_ResultColumnFloat(kDb, kStmt, g + 6);
        }
        const std::string token = ColumnToken(kStmt, 1);
        const double entropy = SQL_ResultColumnFloat(kDb, kStmt, 12);
        AppendOutput(TopTokensRow(i, token, counts, p, entropy, groups));
        if (rows) {
            // Element 0 is dropped here: TopToken counts its groups from 0.
            rows->push_back({i, token, std::vector<double>(counts.begin() + 1, counts.end()),
                             std::vector<double>(p.begin() + 1, p.end()), entropy});
        }
        hasRow = FetchRow(kStmt);
    }
    SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, 0);
    // FetchRow ends the loop on a failure as well as after the last row; only this test tells them
    // apart. Rows already appended stay in the output and in `rows`.
    if (DatabaseFailed()) {
        Ws().MessageBox("Database error: the list stops early.\r\n" + TakeDatabaseFailure(),
                        "Tavolin", Buttons::Ok, Icon::Error);
        return false;
    }
    return true;
}

}  // namespace tav

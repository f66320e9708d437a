// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_tokens.h"

#include <odelix.h>

#include <algorithm>
#include <unordered_set>

#include "project/checked_statement.h"
#include "project/project_info.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "text/tokenizer.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_counts.h"

namespace tav {

// Supplies the parts of a scorer's select and reads its rows back. A caller picks the table first
// and hands the same name to the tokeniser and the select, since tokens built for one variant
// would miss the other's rows. The tokens then become the IN list, and rows are fetched one by one
// on database 1. Options and the entropy limit come from shared globals at the moment of each
// call.
std::string ScoringTable() {
    return gScoringOptions.Stemmed != 0 ? "stem" : "run1";
}

// Built exactly as training builds them, so that scoring looks up what training stored.
std::vector<std::string> EssayTokens(const std::string& essay, int32_t kind,
                                     const std::string& table) {
    return PendingTokens(essay, kind, table);
}

std::string LowInfoCut() {
    if (gScoringOptions.LowInfoTokens != 0) return "";
    return EntropyAboveSql(gProject.lowinfo);
}

std::string EssayInList(const std::vector<std::string>& tokens) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> distinct;
    distinct.reserve(tokens.size());
    for (const std::string& t : tokens) {
        // The set only detects repeats, the vector keeps the order: b, a, b gives b, a.
        if (seen.insert(t).second) distinct.push_back(t);
    }
    return "(" + TokenList(distinct) + ")";
}

std::string ScorerSelectSql(const std::string& table, const std::string& where) {
    return ModelRowsSql(ModelFrom(table), where);
}

bool FetchRow(int32_t statement, int32_t row) {
    if (row == 0) return FetchChecked(statement);
    const int32_t rc = SQL_FetchResult(kDb, statement, row);
    if (ResultOf(rc) == StatementResult::Failed) {
        RecordDatabaseFailure();
        return false;
    }
    // Either sign of the end, return code or end mark, stops the caller's loop.
    return rc != 100 && !SQL_EndOfData(kDb, statement);
}

std::string ColumnToken(int32_t statement, int32_t column) {
    return SQL_ResultColumnStr(kDb, statement, column);
}
}  // namespace tav

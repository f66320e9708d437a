// SPDX-License-Identifier: Apache-2.0
#include "training/frequent_words.h"

#include <odelix.h>

#include <vector>

#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "text/wide_text_columns.h"
#include "training/recompute_probabilities.h"
#include "training/token_store.h"

namespace tav {

bool LoadFrequentWords(const std::string& table, FrequentWords& frequent) {
    frequent.clear();
    double longest = 0;
    std::vector<std::string> words;
    SQL_ErrorClearAll();
    // Four bytes per character covers any encoding the length function may count in.
    if (QueryRow(LongestTokenSql(table), 1, &longest) < 0 ||
        !QueryTexts(FrequentWordsQuery(ModelFrom(table)), 4 * static_cast<std::size_t>(longest),
                    words)) {
        return false;
    }
    for (const std::string& w : words) ++frequent[w];
    return true;
}

std::vector<std::string> FindArguments(const std::vector<std::string>& keptWords,
                                       std::string_view table) {
    std::vector<std::string> arguments;
    const std::string sql = ArgumentQuery(keptWords, table);
    if (sql.empty()) return arguments;

    const std::size_t longest = LongestToken(keptWords);

    std::vector<std::string> rows;
    {
        WideTextColumns buffers(longest);
        if (!SQL_Okay(SQL_Statement(kDb, kStmt, ODX_EXECUTE_DIRECT, sql))) return arguments;
        // Str gives the stored bytes; the display getter would rewrite and cut them.
        while (SQL_Okay(SQL_FetchResult(kDb, kStmt, 0)) && !SQL_EndOfData(kDb, kStmt)) {
            rows.push_back(SQL_ResultColumnStr(kDb, kStmt, 1));
        }
    }

    return ArgumentPairs(rows);
}

}  // namespace tav

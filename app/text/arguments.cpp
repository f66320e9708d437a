// SPDX-License-Identifier: Apache-2.0
#include "text/arguments.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "odelix.h"
#include "text/tokenizer.h"
#include "text/wide_text_columns.h"

namespace tav {

namespace {

constexpr int32_t kDatabase = 1;
constexpr int32_t kStatement = 1;
constexpr int32_t kExecuteNow = 3;
constexpr int32_t kNextRow = 0;

// What makes a word frequent enough to build arguments.
constexpr char kFrequentWord[] = "isword=1  AND sum > 20";

}  // namespace

// Ordered by the word itself, so that the same two words always make the same argument text,
// whatever plan the database picks. Every argument is built by this query, so stored
// arguments keep matching.
std::string ArgumentQuery(const std::vector<std::string>& keptWords, std::string_view table) {
    if (table != "run1" && table != "stem") return {};
    // A zero byte ends the statement text at the driver, failing the whole lookup; a word that
    // holds one is never stored, so leaving it out changes no match.
    std::vector<std::string> words;
    words.reserve(keptWords.size());
    for (const std::string& w : keptWords) {
        if (w.find('\0') == std::string::npos) words.push_back(w);
    }
    if (words.empty()) return {};
    std::string sql = "SELECT Vocab FROM ";
    sql += table;
    sql += " WHERE Vocab in (";
    sql += TokenList(words);
    sql += ") AND ";
    sql += kFrequentWord;
    sql += " ORDER BY Vocab";
    return sql;
}

std::string FrequentWordsQuery(std::string_view table) {
    return "SELECT Vocab FROM " + std::string(table) + " WHERE " + kFrequentWord;
}

std::vector<std::string> ArgumentPairs(const std::vector<std::string>& rows) {
    std::vector<std::string> arguments;
    if (rows.size() < 2) return arguments;
    arguments.reserve(rows.size() * (rows.size() - 1) / 2);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            arguments.push_back(rows[i] + " " + rows[j]);
        }
    }
    return arguments;
}

std::vector<std::string> FrequentRows(std::vector<std::string> keptWords,
                                      const FrequentWords& frequent) {
    std::sort(keptWords.begin(), keptWords.end());
    keptWords.erase(std::unique(keptWords.begin(), keptWords.end()), keptWords.end());
    std::vector<std::string> rows;
    for (const std::string& w : keptWords) {
        if (w.find('\0') != std::string::npos) continue;
        auto hit = frequent.find(w);
        if (hit == frequent.end()) continue;
        rows.insert(rows.end(), static_cast<std::size_t>(hit->second), w);
    }
    return rows;
}

bool ForEachArgumentPiece(const std::vector<std::string>& rows, std::size_t bound,
                          const std::function<bool(const std::vector<std::string>&)>& piece) {
    // With distinct rows whose bytes all lie above the blank, "ri rj" grows with i and then j,
    // so the pairs come out in byte order as they are made. Otherwise (a row twice, a control
    // byte in a word) they are made whole and sorted.
    bool ordered = true;
    for (std::size_t i = 0; i < rows.size() && ordered; ++i) {
        if (i > 0 && rows[i] == rows[i - 1]) ordered = false;
        for (char c : rows[i]) {
            if (static_cast<unsigned char>(c) <= ' ') ordered = false;
        }
    }
    if (!ordered) {
        std::vector<std::string> all = ArgumentPairs(rows);
        std::sort(all.begin(), all.end());
        return all.empty() || piece(all);
    }
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            arguments.push_back(rows[i] + " " + rows[j]);
        if (arguments.size() >= bound) {
            if (!piece(arguments)) return false;
            arguments.clear();
        }
    }
    return arguments.empty() || piece(arguments);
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
        if (!SQL_Okay(SQL_Statement(kDatabase, kStatement, kExecuteNow, sql))) return arguments;
        // Str gives the stored bytes; the display getter would rewrite and cut them.
        while (SQL_Okay(SQL_FetchResult(kDatabase, kStatement, kNextRow)) &&
               !SQL_EndOfData(kDatabase, kStatement)) {
            rows.push_back(SQL_ResultColumnStr(kDatabase, kStatement, 1));
        }
    }

    return ArgumentPairs(rows);
}

}  // namespace tav

#include "text/arguments.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "odelix.h"
#include "text/tokenizer.h"

namespace tav {

namespace {

constexpr int32_t kDatabase = 1;
constexpr int32_t kStatement = 1;
constexpr int32_t kExecuteNow = 3;
constexpr int32_t kNextRow = 0;

// The library's automatic buffers for character columns (SQL_CHAR, SQL_VARCHAR,
// SQL_LONGVARCHAR); a value as long as its buffer comes back cut.
constexpr std::array<int32_t, 3> kCharBufferOptions = {33, 34, 35};

bool Okay(int32_t rc) {
    return rc == 0 || rc == 1;
}

// Widens the character buffers for one query when a word would not fit, so that every word
// comes back whole; puts the previous sizes back afterwards.
class CharBufferFor {
  public:
    explicit CharBufferFor(std::size_t longestWord) {
        const std::size_t needed = std::min<std::size_t>(longestWord + 1, INT32_MAX);
        for (std::size_t i = 0; i < kCharBufferOptions.size(); ++i) {
            previous_[i] = SQL_OptionSInt(kCharBufferOptions[i]);
            if (previous_[i] > 0 && static_cast<std::size_t>(previous_[i]) >= needed) continue;
            changed_[i] = true;
            SQL_SetOptionSInt(kCharBufferOptions[i], static_cast<int32_t>(needed));
        }
    }
    ~CharBufferFor() {
        for (std::size_t i = 0; i < kCharBufferOptions.size(); ++i) {
            if (changed_[i]) SQL_SetOptionSInt(kCharBufferOptions[i], previous_[i]);
        }
    }
    CharBufferFor(const CharBufferFor&) = delete;
    CharBufferFor& operator=(const CharBufferFor&) = delete;

  private:
    std::array<int32_t, 3> previous_{};
    std::array<bool, 3> changed_{};
};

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
    sql += ") AND isword=1 ";
    sql += " AND sum > 20";
    sql += " ORDER BY Vocab";
    return sql;
}

std::vector<std::string> FindArguments(const std::vector<std::string>& keptWords,
                                       std::string_view table) {
    std::vector<std::string> arguments;
    const std::string sql = ArgumentQuery(keptWords, table);
    if (sql.empty()) return arguments;

    std::size_t longest = 0;
    for (const std::string& w : keptWords) longest = std::max(longest, w.size());

    std::vector<std::string> rows;
    {
        CharBufferFor buffers(longest);
        if (!Okay(SQL_Statement(kDatabase, kStatement, kExecuteNow, sql))) return arguments;
        // Str gives the stored bytes; the display getter would rewrite and cut them.
        while (Okay(SQL_FetchResult(kDatabase, kStatement, kNextRow)) &&
               !SQL_EndOfData(kDatabase, kStatement)) {
            rows.push_back(SQL_ResultColumnStr(kDatabase, kStatement, 1));
        }
    }

    if (rows.size() < 2) return arguments;
    arguments.reserve(rows.size() * (rows.size() - 1) / 2);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            arguments.push_back(rows[i] + " " + rows[j]);
        }
    }
    return arguments;
}

}  // namespace tav

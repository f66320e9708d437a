#include "text/arguments.h"

#include <algorithm>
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
// SQL_LONGVARCHAR) and their default size; a value as long as the buffer comes back cut.
constexpr int32_t kCharBufferOptions[] = {33, 34, 35};
constexpr int32_t kDefaultCharBuffer = 255;

bool Okay(int32_t rc) {
    return rc == 0 || rc == 1;
}

// Raises the character buffers for the duration of one query when a word would not fit, so
// that every word comes back whole; puts the defaults back afterwards.
class CharBufferFor {
  public:
    explicit CharBufferFor(std::size_t longestWord) {
        if (longestWord + 1 <= static_cast<std::size_t>(kDefaultCharBuffer)) return;
        raised_ = true;
        const auto size = static_cast<int32_t>(std::min<std::size_t>(longestWord + 1, INT32_MAX));
        for (int32_t option : kCharBufferOptions) SQL_SetOptionSInt(option, size);
    }
    ~CharBufferFor() {
        if (!raised_) return;
        for (int32_t option : kCharBufferOptions) SQL_SetOptionSInt(option, kDefaultCharBuffer);
    }
    CharBufferFor(const CharBufferFor&) = delete;
    CharBufferFor& operator=(const CharBufferFor&) = delete;

  private:
    bool raised_ = false;
};

}  // namespace

// Ordered by the word itself, so that the same two words always make the same argument text,
// whatever plan the database picks. Every argument is built by this query, so stored
// arguments keep matching.
std::string ArgumentQuery(const std::vector<std::string>& keptWords, std::string_view table) {
    if (keptWords.empty() || (table != "run1" && table != "stem")) return {};
    std::string sql = "SELECT Vocab FROM ";
    sql += table;
    sql += " WHERE Vocab in (";
    sql += TokenList(keptWords);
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

// Arguments: pairs of two different words of one essay that are both frequent in the trained
// material, found with one query on the token table (run1 unstemmed, stem stemmed) through
// database 1, statement 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The lookup sent for the kept words (words holding a zero byte left out); empty when no word
// is left or the table is not one of the two token tables.
std::string ArgumentQuery(const std::vector<std::string>& keptWords, std::string_view table);

// The frequent words of a table, for holding them in memory: "SELECT Vocab FROM " + table +
// " WHERE " followed by the same test the lookup applies.
std::string FrequentWordsQuery(std::string_view table);

// The arguments of frequent words r1..rm in that order: ri + " " + rj for i < j.
std::vector<std::string> ArgumentPairs(const std::vector<std::string>& frequent);

// For the m frequent words r1..rm the query returns: ri + " " + rj for i < j, in the order
// i = 1..m-1, j = i+1..m. Nothing when there are no kept words or the query fails.
std::vector<std::string> FindArguments(const std::vector<std::string>& keptWords,
                                       std::string_view table);

}  // namespace tav

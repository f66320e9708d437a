// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "text/stop_words.h"

namespace {

// Checks the stop word table and its lookup against each other: the table must ascend strictly,
// each entry must be found, and near misses must not be.
TEST(StopWords, HoldsDistinctEntriesInAscendingByteOrder) {
    ASSERT_EQ(tav::kStopWords.size(), 319u);
    EXPECT_EQ(tav::kStopWords.front(), "a");
    EXPECT_EQ(tav::kStopWords.back(), "yourselves");
    for (std::size_t i = 1; i < tav::kStopWords.size(); ++i) {
        // Strictly less, so a repeated entry fails as well as one out of order.
        EXPECT_LT(tav::kStopWords[i - 1], tav::kStopWords[i]) << "entry " << i + 1;
    }
}

TEST(StopWords, FindsEveryEntry) {
    for (std::string_view word : tav::kStopWords) EXPECT_TRUE(tav::IsStopWord(word)) << word;
}

TEST(StopWords, MatchesWholeWordsByteForByte) {
    const struct {
        std::string_view word;
        bool stop;
    } cases[] = {
        {"about", true},    {"yourselves", true}, {"amoungst", true}, {"fify", true},
        {"computer", true}, {"system", true},     {"interest", true}, {"keep", true},
        {"abouts", false},  {"Above", false},     {"about ", false},  {" about", false},
        {"", false},        {"zzz", false},       {"\xff", false},    {"abou", false},
        {"yourself", true}, {"aardvark", false},
    };
    // The misses change little at a time: a letter more or less, a capital, a blank before or
    // after.
    for (const auto& c : cases) EXPECT_EQ(tav::IsStopWord(c.word), c.stop) << c.word;
}

}  // namespace

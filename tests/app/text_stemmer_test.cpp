// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include "text/stemmer.h"

namespace {

struct StemCase {
    std::string word;
    std::string stem;
};

// The rules' own table, plus words that exercise the remaining branches.
const StemCase kStems[] = {
    {"about", ""},
    {"ox", ""},
    {"kilometers", "meter"},
    {"million", "on"},
    {"ultra", ""},
    {"caresses", "caress"},
    {"ponies", "poni"},
    {"falling", "fal"},
    {"fizzing", "fizz"},
    {"hopping", "hop"},
    {"crying", "crying"},
    {"toy", "toi"},
    {"hopefulness", "hop"},
    {"adoption", "adop"},
    {"decisiveness", "deci"},
    {"relational", "relat"},
    {"agreed", "agr"},
    {"ABOUT", ""},
    {"co-op", "coop"},
    // Beyond the table.
    {"generalizations", "gener"},
    {"caring", "car"},
    {"are", ""},
    {"", ""},
    {"a1", ""},
    {"o'x", ""},
    {"rated", "rat"},        // step 1b adds e after at, step 5a drops it
    {"feed", "feed"},        // eed with measure 0 stays
    {"snowy", "snowi"},      // step 1c
    {"1990s", "1990"},       // digits are consonants
    {"caf\x82s", "caf"},     // bytes above 7F are deleted
    {"Grass\tes", "grass"},  // tab deleted, then sses
    {"megaton", "ton"},      // first matching prefix only
};

TEST(Stemmer, ProducesTheStemsOfTheRules) {
    for (const StemCase& c : kStems) EXPECT_EQ(tav::StemWord(c.word), c.stem) << c.word;
}

TEST(Stemmer, KeepsOnlyLowerCaseLettersAndDigits) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string stem = tav::StemWord(all);
    for (char c : stem) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << int(c);
    EXPECT_FALSE(stem.empty());
}

}  // namespace

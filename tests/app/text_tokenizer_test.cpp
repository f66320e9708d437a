// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/stemmer.h"
#include "text/text_folding.h"
#include "text/tokenizer.h"

namespace {

using namespace std::literals;
using Words = std::vector<std::string>;

// Tab is absent here, so it stays inside a word, and the blank is tested separately below. The
// view ends before the literal's terminating zero, so a zero byte is not found in it either.
constexpr std::string_view kSeparators = "{}[].,;'!@#$%^&*()_-+=<>?\\|:/~`\n\r\"\f";

TEST(Tokenizer, EdgeCasesOfBothVariants) {
    const struct {
        std::string text;
        Words unstemmed;
        // The length limit falls on the stem, not the field: caring is kept unstemmed, but its
        // stem car has three letters and is dropped. In these rows a field opening with a nonzero
        // number (1990s, 007x) goes too, while 0000 and x123 stay.
        Words stemmed;
    } cases[] = {
        {"The cat sat on the mat.", {}, {}},
        {"Don't stop-believing!", {"stop", "believing"}, {"stop", "believ"}},
        {"In 1990s and 2000s, 0000 people", {"0000", "people"}, {"0000", "peopl"}},
        {"Generalizations are caring", {"generalizations", "caring"}, {"gener"}},
        {"big\tdeal here", {"big\tdeal", "here"}, {"bigdeal"}},  // here is a stop word
        {"\t1990s 007x x123 \t\t0000", {"x123", "\t\t0000"}, {"x123", "0000"}},
        {"apple apple apple apple apple", Words(5, "apple"), Words(5, "appl")},
        {"", {}, {}},
        {"   ...   ", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tav::KeptWords(c.text, false), c.unstemmed) << c.text;
        EXPECT_EQ(tav::KeptWords(c.text, true), c.stemmed) << c.text;
    }
}

// The stemmed words come from the stems of fields met before as well as new ones, also across
// the point where those remembered are forgotten; a field differing only in case is its own.
TEST(Tokenizer, StemmedWordsAreEachFieldsStemOverAnyRunOfTexts) {
    std::vector<std::string> fields;
    for (int i = 0; i < 40000; ++i) {
        std::string word = "caring";
        // Appends i in base 26, lowest digit first, so each i gives a different word: 1 gives
        // caringb, 28 gives caringcb. One field in three uses it, which makes 13333 distinct
        // fields among the repeated ones.
        for (int n = i; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
        fields.push_back(i % 3 == 0 ? "Generalization" : i % 3 == 1 ? word : "GENERALIZATIONs");
    }
    // The second round sends the same fields again, so a stem remembered wrongly in the first
    // would show up here.
    for (int round = 0; round < 2; ++round) {
        std::string text;
        Words expected;
        for (const std::string& f : fields) {
            text += f + " ";
            const std::string stem = tav::StemWord(f);
            if (stem.size() > 3) expected.push_back(stem);
        }
        EXPECT_EQ(tav::KeptWords(text, true), expected);
    }
}

TEST(Tokenizer, SplitsAtSeparatorsAndBlanksOnly) {
    EXPECT_EQ(tav::SplitText("Don't stop-believing!"), (Words{"don", "t", "stop", "believing"}));
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string text = std::string("ab") + c + "cd";
        const bool splits = c == ' ' || kSeparators.find(c) != std::string_view::npos;
        // A byte that does not split must leave one word, folded as a whole: Q gives abqcd.
        const Words expected = splits ? Words{"ab", "cd"} : Words{tav::FoldText(text)};
        EXPECT_EQ(tav::SplitText(text), expected) << "byte " << b;
    }
}

TEST(Tokenizer, FoldsOnlyAsciiAndTheSevenCodePageCapitals) {
    EXPECT_EQ(tav::FoldText("\x80\x8E\x8F\x90\x99\x9A\xA5"), "\x87\x84\x86\x82\x94\x81\xA4");
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool changes = (c >= 'A' && c <= 'Z') || b == 0x80 || b == 0x8E || b == 0x8F ||
                             b == 0x90 || b == 0x99 || b == 0x9A || b == 0xA5;
        // Checked in both directions, so folding any further byte fails as surely as missing one.
        EXPECT_EQ(tav::FoldByte(c) != c, changes) << "byte " << b;
    }
    // Neither C3 nor 89 is among the folded bytes, so the UTF-8 capital stays while COLE is
    // lowered. The sv suffix carries the text past its zero byte.
    EXPECT_EQ(tav::KeptWords("\xC3\x89"
                             "COLE \x80\x9A\xFF\x00Z"sv,
                             false),
              (Words{"\xC3\x89"
                     "cole",
                     "\x87\x81\xFF\x00z"s}));
}

TEST(Tokenizer, PhrasesJoinConsecutiveKeptWords) {
    EXPECT_EQ(tav::MakePhrases(tav::KeptWords("Don't stop-believing!", false)),
              (Words{"stop believing"}));
    // Pairs are made after dropping, so wonderful joins elephant across a full stop and three
    // dropped words.
    EXPECT_EQ(tav::MakePhrases(tav::KeptWords("Wonderful. The big, big elephant\r\nsleeps", false)),
              (Words{"wonderful elephant", "elephant sleeps"}));
    EXPECT_EQ(tav::MakePhrases(tav::KeptWords("Generalizations are caring", true)), Words{});
    EXPECT_EQ(tav::MakePhrases({}), Words{});
}

TEST(Tokenizer, TokenListQuotesAndJoinsEveryToken) {
    // No tokens give an empty string, not a pair of quotes.
    EXPECT_EQ(tav::TokenList({}), "");
    EXPECT_EQ(tav::TokenList({"apple"}), "'apple'");
    EXPECT_EQ(tav::TokenList({"apple", "banana", "apple"}), "'apple','banana','apple'");
    EXPECT_EQ(tav::TokenList(tav::KeptWords("apple apple apple apple apple", false)),
              "'apple','apple','apple','apple','apple'");
}

}  // namespace

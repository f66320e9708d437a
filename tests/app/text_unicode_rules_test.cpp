// SPDX-License-Identifier: Apache-2.0
// The unicode text rules against the designed byte rules: the same essays in several languages
// give Unicode's words under the one and exactly the old tokens under the other; decoding;
// Snowball's stems as its own command-line tool makes them; stop words.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/odbc_env.h"
#include "text/decoding.h"
#include "text/snowball_stemmer.h"
#include "text/tokenizer.h"
#include "text/word_list.h"

namespace {

using Words = std::vector<std::string>;

tav::TextRules Unicode(const std::string& language = "english") {
    tav::TextRules rules;
    rules.unicode = true;
    rules.language = language;
    return rules;
}

TEST(UnicodeRules, KeptWordsInEveryScript) {
    const struct {
        const char* language;
        std::string text;
        Words unicode;
    } cases[] = {
        {"russian",
         "Привет, мир! Пчёлы летают над ГОРОДАМИ.",
         {"привет", "пчёлы", "летают", "городами"}},
        {"english", "Zażółć gęślą jaźń, RĘKA!", {"zażółć", "gęślą", "jaźń", "ręka"}},
        {"english",
         "Příliš žluťoučký kůň úpěl ďábelské ódy",
         {"příliš", "žluťoučký", "úpěl", "ďábelské"}},
        {"german", "ÄPFEL und „Äpfel“, Straße; ähm", {"äpfel", "äpfel", "straße"}},
        {"french", "L’école «naïve» — ÉCOLE", {"école", "naïve", "école"}},
        {"spanish", "¿Último? ¡Mañana, señor!", {"último", "mañana", "señor"}},
        {"greek", "ΟΔΥΣΣΕΥΣ και Οδυσσεύς", {"οδυσσευς", "οδυσσεύς"}},
        {"turkish", "İSTANBUL ISPARTA ılık", {"istanbul", "ısparta", "ılık"}},
        // Typographic apostrophes, quotes and dashes, no-break and thin spaces separate.
        {"english",
         "don’t don't students’ students' “word” word",
         {"students", "students", "word", "word"}},
        {"english",
         "well–known\u00A0thing—here\u2009wait…what",
         {"well", "known", "thing", "here", "wait", "what"}},
        // Digits of any script; a tab stays inside its field.
        {"english", "١٩٩٠s ٠٠٠٠ 2020s big\tdeal", {"٠٠٠٠", "big\tdeal"}},
        // Combining accents are composed: one word however it was typed.
        {"english", "cafe\u0301 café", {"café", "café"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tav::KeptWords(c.text, false, Unicode(c.language)), c.unicode) << c.text;
        // The byte rules are the designed tokenizer, whatever the text holds.
        EXPECT_EQ(tav::KeptWords(c.text, false, tav::DesignedRules()),
                  tav::KeptWords(c.text, false))
            << c.text;
        EXPECT_EQ(tav::KeptWords(c.text, true, tav::DesignedRules()), tav::KeptWords(c.text, true))
            << c.text;
    }
}

// The byte rules keep their old tokens, damage included: a project trained under them must
// score its essays exactly as before.
TEST(UnicodeRules, ByteRulesKeepTheirOldTokens) {
    const struct {
        std::string text;
        Words bytes;
    } cases[] = {
        {"Привет", {"Пчивет"}}, {"ręka", {"rĔka"}},
        {"Último", {"Áltimo"}}, {"ähm", {"ähm"}},  // four bytes
        {"don’t", {"don⇔t"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tav::KeptWords(c.text, false), c.bytes) << c.text;
    EXPECT_EQ(tav::KeptWords("don’t", false, Unicode()), Words{});
}

TEST(UnicodeRules, StemsAndStopWordsOfTheLanguage) {
    tav::TextRules german = Unicode("german");
    german.stopWords = tav::WordList::FromText("über\naber\n");
    EXPECT_EQ(tav::KeptWords("Häuser ÜBER grübeln aber Äpfeln", true, german),
              (Words{"haus", "grubeln", "apfeln"}));
    EXPECT_TRUE(tav::IsRulesStopWord("über", german));
    EXPECT_FALSE(tav::IsRulesStopWord("häuser", german));
    // English keeps the designed stemmer and its stop words; a list of one's own adds to them.
    tav::TextRules english = Unicode();
    EXPECT_EQ(tav::KeptWords("Generalizations here caring", true, english), (Words{"gener"}));
    english.stopWords = tav::WordList::FromText("# mine\ncaring\n");
    EXPECT_EQ(tav::KeptWords("Generalizations caring", true, english), (Words{"gener"}));
    EXPECT_TRUE(tav::IsRulesStopWord("here", english));
}

// What libstemmer's own tool, stemwords, makes of the same words.
std::string StemwordsOutput(const std::string& language, const std::string& words) {
    const std::string dir = testsupport::MakeTempDir("tavolin-stems-");
    testsupport::WriteFile(dir + "in.txt", words);
    const std::string command =
        "stemwords -l " + language + " -i '" + dir + "in.txt' -o '" + dir + "out.txt'";
    std::string out;
    if (std::system(command.c_str()) == 0) out = testsupport::ReadFile(dir + "out.txt");
    testsupport::RemoveTree(dir);
    return out;
}

TEST(UnicodeRules, SnowballStemsAreStemwordsStems) {
    if (std::system("command -v stemwords >/dev/null") != 0) GTEST_SKIP() << "no stemwords";
    const struct {
        const char* language;
        Words words;
    } cases[] = {
        {"german", {"häuser", "grübeln", "äpfeln", "laufenden"}},
        {"french", {"écoles", "naïvement", "continuation"}},
        {"spanish", {"mañanas", "señores", "corriendo"}},
        {"russian", {"городами", "летают", "пчёлы"}},
        {"greek", {"οδυσσεύς", "καλημέρα"}},
        {"turkish", {"kitaplar", "evlerden"}},
        {"dutch", {"fietsen", "lopende"}},
        {"swedish", {"flickorna", "springande"}},
    };
    for (const auto& c : cases) {
        std::string input, expected;
        for (const std::string& w : c.words) input += w + "\n";
        for (const std::string& w : c.words) expected += tav::SnowballStem(c.language, w) + "\n";
        EXPECT_EQ(expected, StemwordsOutput(c.language, input)) << c.language;
    }
    EXPECT_EQ(tav::SnowballLanguages().size(), 29u);
}

TEST(UnicodeRules, DecodingByMarkValidityOrLegacyEncoding) {
    const struct {
        std::string bytes;
        std::string legacy;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F", "WINDOWS-1252", "grüß"},
        {std::string("\xFF\xFEg\0r\0\xFC\0\xDF\0", 10), "WINDOWS-1252", "grüß"},
        {std::string("\xFE\xFF\0g\0r\0\xFC\0\xDF", 10), "WINDOWS-1252", "grüß"},
        {"caf\xC3\xA9", "WINDOWS-1252", "café"},                      // valid UTF-8
        {"caf\xE9 \x93quoted\x94", "WINDOWS-1252", "café “quoted”"},  // not UTF-8
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "CP1251", "Привет"},
        {"a\x81z", "WINDOWS-1252", "a\xEF\xBF\xBDz"},  // a byte the code page leaves undefined
        // Marked as UTF-8 but not all of it: each stray byte is one replacement character.
        {"\xEF\xBB\xBF\x61\xF5\x9B\x7A", "WINDOWS-1252", "a\xEF\xBF\xBD\xEF\xBF\xBDz"},
    };
    for (const auto& c : cases) {
        std::string text;
        ASSERT_TRUE(tav::DecodeToUtf8(c.bytes, c.legacy, text)) << c.text;
        EXPECT_EQ(text, c.text);
    }
    std::string text, why;
    EXPECT_FALSE(tav::DecodeToUtf8("caf\xE9", "NO-SUCH-CODE-PAGE", text, &why));
    EXPECT_NE(why.find("NO-SUCH-CODE-PAGE"), std::string::npos);
}

}  // namespace

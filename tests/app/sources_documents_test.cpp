// SPDX-License-Identifier: Apache-2.0
// Documents made by outside writers (pandoc, Chromium, qpdf; see fixtures/documents/make.sh)
// are read as their text: the kept words of each equal those of the same essay as plain text,
// and a document that holds no readable text is refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/essay_source.h"
#include "support/odbc_env.h"
#include "text/tokenizer.h"

namespace {

const std::string kDocuments = TEST_FIXTURES_DIR "/documents/";

tav::TextRules German() {
    tav::TextRules rules;
    rules.unicode = true;
    rules.language = "german";
    return rules;
}

std::vector<std::string> Words(const std::string& name, bool stemmed) {
    std::string text, why;
    const std::string path = kDocuments + name;
    EXPECT_TRUE(tav::EssayText(path, testsupport::ReadFile(path), German(), text, &why))
        << name << ": " << why;
    return tav::KeptWords(text, stemmed, German());
}

TEST(Documents, EveryKindGivesThePlainTextsWords) {
    const std::vector<std::string> plain = Words("essay.txt", false);
    ASSERT_EQ(plain.front(), "mein");
    ASSERT_EQ(plain.back(), "zusammen");
    for (const char* name : {"essay.docx", "essay.odt", "essay.html", "essay.pdf"}) {
        EXPECT_EQ(Words(name, false), plain) << name;
        EXPECT_EQ(Words(name, true), Words("essay.txt", true)) << name;
    }
}

TEST(Documents, UnreadableOnesAreRefusedWithTheirReason) {
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"encrypted.pdf", "password"},
        {"truncated.docx", "damaged"},
        {"old.doc", "old binary Word"},
    };
    for (const auto& c : cases) {
        const std::string path = kDocuments + c.name;
        std::string text = "left over", why;
        EXPECT_FALSE(tav::EssayText(path, testsupport::ReadFile(path), German(), text, &why))
            << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(text.empty()) << c.name;
    }
}

// Under the byte rules a file is its bytes, a document too, as it always was.
TEST(Documents, ByteRulesReadTheFileAsItIs) {
    const std::string bytes = testsupport::ReadFile(kDocuments + "essay.docx");
    std::string text, why;
    ASSERT_TRUE(tav::EssayText(kDocuments + "essay.docx", bytes, tav::DesignedRules(), text, &why));
    EXPECT_EQ(text, bytes);
}

}  // namespace

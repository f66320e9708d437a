// SPDX-License-Identifier: Apache-2.0
// Fuzzes both tokenizer variants over arbitrary bytes and checks the rules that callers rely on:
// no kept word holds a blank or separator, every word is longer than 3 bytes, phrases are one
// fewer than words, and the token list has the size its tokens give it. Under the unicode rules
// the bytes are decoded first, and every kept word is valid UTF-8 of more than 3 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/decoding.h"
#include "text/tokenizer.h"
#include "text/unicode_text.h"

namespace {

constexpr std::string_view kBreaks = "{}[].,;'!@#$%^&*()_-+=<>?\\|:/~`\n\r\"\f ";

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckVariant(std::string_view text, bool stemmed) {
    const auto words = tav::KeptWords(text, stemmed);
    std::size_t listSize = 0;
    for (const auto& w : words) {
        Check(w.size() > 3);
        Check(w.find_first_of(kBreaks) == std::string::npos);
        for (char c : w) Check(c < 'A' || c > 'Z');
        listSize += w.size() + 3;
    }
    const auto phrases = tav::MakePhrases(words);
    Check(phrases.size() == (words.empty() ? 0 : words.size() - 1));
    const std::string list = tav::TokenList(words);
    Check(list.size() == (listSize == 0 ? 0 : listSize - 1));
}

void CheckUnicode(std::string_view bytes, const char* language, bool stemmed) {
    std::string text;
    Check(tav::DecodeToUtf8(bytes, "WINDOWS-1252", text));
    Check(tav::IsValidUtf8(text));
    tav::TextRules rules;
    rules.unicode = true;
    rules.language = language;
    for (const auto& w : tav::KeptWords(text, stemmed, rules)) {
        Check(tav::IsValidUtf8(w));
        Check(tav::CodePointCount(w) > 3);
        Check(w.find_first_of(kBreaks) == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckUnicode(text, "english", false);
    CheckUnicode(text, "english", true);
    CheckUnicode(text, "russian", true);
    const auto fields = tav::SplitText(text);
    for (const auto& f : fields) Check(!f.empty() && f.find_first_of(kBreaks) == std::string::npos);
    CheckVariant(text, false);
    CheckVariant(text, true);
    return 0;
}

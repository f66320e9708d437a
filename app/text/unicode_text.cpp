// SPDX-License-Identifier: Apache-2.0
#include "text/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "text/utf8.h"

namespace tav {

// Answers the unicode rules' questions about characters through ICU: separators and digits are
// told by general category, lower-casing by full case mapping and then NFC. Code points come in
// already decoded, while texts come in as UTF-8. Tab and line feed are control characters, not
// separators here; the tokenizer decides ASCII by its own table before it asks.
bool IsUnicodeSeparator(uint32_t codePoint) {
    switch (u_charType(static_cast<UChar32>(codePoint))) {
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_DASH_PUNCTUATION:
        case U_START_PUNCTUATION:
        case U_END_PUNCTUATION:
        case U_CONNECTOR_PUNCTUATION:
        case U_OTHER_PUNCTUATION:
        case U_INITIAL_PUNCTUATION:
        case U_FINAL_PUNCTUATION:
        case U_MATH_SYMBOL:
        case U_CURRENCY_SYMBOL:
        case U_MODIFIER_SYMBOL:
        case U_OTHER_SYMBOL:
            return true;
        default:
            return false;
    }
}

namespace {

// Any other name, the empty one included, gets the root locale.
const icu::Locale& CaseLocale(const std::string& language) {
    static const icu::Locale turkish("tr"), azerbaijani("az"), lithuanian("lt");
    if (language == "turkish") return turkish;
    if (language == "azerbaijani") return azerbaijani;
    if (language == "lithuanian") return lithuanian;
    return icu::Locale::getRoot();
}

}  // namespace

std::string UnicodeLower(std::string_view text, const std::string& language) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.toLower(CaseLocale(language));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // Composition follows lower-casing, so that e plus U+0301 ends as the single U+00E9. When ICU
    // reports an error the text stays lower-cased but uncomposed.
    if (U_SUCCESS(status) && !nfc->isNormalized(s, status)) {
        // ICU calls do nothing when handed a failed status, so an error left by isNormalized is
        // cleared first.
        status = U_ZERO_ERROR;
        icu::UnicodeString composed = nfc->normalize(s, status);
        if (U_SUCCESS(status)) s = composed;
    }
    std::string out;
    s.toUTF8String(out);
    return out;
}

int DecimalDigitValue(uint32_t codePoint) {
    if (codePoint < 0x80) return codePoint >= '0' && codePoint <= '9' ? int(codePoint - '0') : -1;
    // U+0663, an Arabic-Indic three, passes and gives 3; superscript two, U+00B2, is of another
    // category and gives -1.
    if (u_charType(static_cast<UChar32>(codePoint)) != U_DECIMAL_DIGIT_NUMBER) return -1;
    return u_charDigitValue(static_cast<UChar32>(codePoint));
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(text, i);
        // Moves on by at least one byte, so malformed text cannot stall the loop.
        i += n == 0 ? 1 : n;
    }
    return count;
}

}  // namespace tav

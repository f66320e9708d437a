// SPDX-License-Identifier: Apache-2.0
#include "text/tokenizer.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "text/snowball_stemmer.h"
#include "text/stemmer.h"
#include "text/stop_words.h"
#include "text/text_folding.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace tav {

namespace {

// Bytes that end a field: the separators (each replaced by a blank) and the blank itself.
constexpr std::array<bool, 256> MakeBreakTable() {
    std::array<bool, 256> t{};
    constexpr std::string_view kSeparators = "{}[].,;'!@#$%^&*()_-+=<>?\\|:/\\~`\n\r\"\f";
    for (char c : kSeparators) t[static_cast<unsigned char>(c)] = true;
    t[' '] = true;
    return t;
}

constexpr std::array<bool, 256> kBreaks = MakeBreakTable();

bool IsBreak(char c) {
    return kBreaks[static_cast<unsigned char>(c)];
}

// Calls onField for every non-empty field of the raw (unfolded) text. Folding never turns a
// byte into a separator or out of one, so fields can be found before folding.
template <typename OnField>
void ForEachField(std::string_view text, OnField onField) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        while (p != end && IsBreak(*p)) ++p;
        const char* start = p;
        while (p != end && !IsBreak(*p)) ++p;
        if (p != start) onField(std::string_view(start, static_cast<std::size_t>(p - start)));
    }
}

void FoldInPlace(std::string& s) {
    for (char& c : s) c = FoldByte(c);
}

// True when the field, after its leading tabs, starts with digits whose value is not 0
// (1990s, 007x); 0000 and x123 are fine.
bool StartsWithNonZeroNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == '\t') ++i;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        if (field[i] != '0') return true;
    }
    return false;
}

bool Keep(std::string_view word) {
    return word.size() > 3 && !StartsWithNonZeroNumber(word);
}

// The stems of the fields met lately. Texts repeat their words, and stemming is most of the
// cost of the stemmed words; a field's stem depends on the field alone. One per thread (a set
// run tokenizes essays on several), forgotten whole when it grows, so it stays small.
struct FieldHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct FieldEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

const std::string& CachedStem(std::string_view field) {
    constexpr std::size_t kMostStems = 16384;
    thread_local std::unordered_map<std::string, std::string, FieldHash, FieldEqual> stems;
    if (auto found = stems.find(field); found != stems.end()) return found->second;
    if (stems.size() >= kMostStems) stems.clear();
    return stems.emplace(std::string(field), StemWord(field)).first->second;
}

// ---- the unicode rules ----

// Length of the separator that starts at p (the designed ones, Unicode's punctuation, symbols
// and spaces), 0 when none does. ASCII is decided by the designed table alone.
std::size_t SeparatorAt(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return kBreaks[b] ? 1 : 0;
    uint32_t cp = 0;
    const std::size_t n = Utf8Length(text, i, &cp);
    return n != 0 && IsUnicodeSeparator(cp) ? n : 0;
}

// Calls onField(field, ascii) for every non-empty field; ascii says the field is all ASCII,
// so that it can be lower-cased without ICU.
template <typename OnField>
void ForEachUnicodeField(std::string_view text, OnField onField) {
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i != end) {
        while (i != end) {
            const std::size_t n = SeparatorAt(text, i);
            if (n == 0) break;
            i += n;
        }
        const std::size_t start = i;
        bool ascii = true;
        while (i != end) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b < 0x80) {
                if (kBreaks[b]) break;
                ++i;
                continue;
            }
            const std::size_t n = SeparatorAt(text, i);
            if (n != 0) break;
            ascii = false;
            const std::size_t len = Utf8Length(text, i);
            i += len == 0 ? 1 : len;
        }
        if (i != start) onField(text.substr(start, i - start), ascii);
    }
}

std::string LowerField(std::string_view field, bool ascii, const TextRules& rules) {
    // Turkish and Azerbaijani lower a plain I to a dotless one, so ASCII is no shortcut there.
    const bool dotless = rules.language == "turkish" || rules.language == "azerbaijani";
    if (!ascii || (dotless && field.find('I') != std::string_view::npos))
        return UnicodeLower(field, rules.language);
    std::string s(field);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// As StartsWithNonZeroNumber, for the decimal digits of every script.
bool StartsWithNonZeroDigits(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == '\t') ++i;
    while (i < field.size()) {
        uint32_t cp = 0;
        const std::size_t n = Utf8Length(field, i, &cp);
        if (n == 0) return false;
        const int value = DecimalDigitValue(cp);
        if (value < 0) return false;
        if (value != 0) return true;
        i += n;
    }
    return false;
}

bool KeepUnicode(std::string_view word) {
    return word.size() > 3 && CodePointCount(word) > 3 && !StartsWithNonZeroDigits(word);
}

bool InList(std::string_view lowerWord, const TextRules& rules) {
    return rules.stopWords != nullptr && rules.stopWords->Has(lowerWord);
}

// The stem of a lower-cased word, "" for a stop word (as the designed stemmer answers one).
std::string UnicodeStem(const std::string& lower, const TextRules& rules) {
    if (InList(lower, rules)) return {};
    if (rules.DesignedStemmer()) return StemWord(lower);
    return SnowballStem(rules.language, lower);
}

// As CachedStem, for the unicode rules: keyed by the raw field, so the cache is forgotten when
// another project's rules come.
const std::string& CachedUnicodeStem(std::string_view field, bool ascii, const TextRules& rules) {
    constexpr std::size_t kMostStems = 16384;
    thread_local std::unordered_map<std::string, std::string, FieldHash, FieldEqual> stems;
    thread_local std::string language;
    thread_local const WordList* list = nullptr;
    if (language != rules.language || list != rules.stopWords.get()) {
        stems.clear();
        language = rules.language;
        list = rules.stopWords.get();
    }
    if (auto found = stems.find(field); found != stems.end()) return found->second;
    if (stems.size() >= kMostStems) stems.clear();
    return stems.emplace(std::string(field), UnicodeStem(LowerField(field, ascii, rules), rules))
        .first->second;
}

// The lower case of the non-ASCII fields met lately: ICU's case mapping is most of the cost
// of such words, and texts repeat their words. Kept as the stems are.
const std::string& CachedUnicodeLower(std::string_view field, bool ascii, const TextRules& rules) {
    constexpr std::size_t kMostWords = 16384;
    thread_local std::unordered_map<std::string, std::string, FieldHash, FieldEqual> lowers;
    thread_local std::string language;
    if (language != rules.language) {
        lowers.clear();
        language = rules.language;
    }
    if (auto found = lowers.find(field); found != lowers.end()) return found->second;
    if (lowers.size() >= kMostWords) lowers.clear();
    return lowers.emplace(std::string(field), LowerField(field, ascii, rules)).first->second;
}

}  // namespace

std::vector<std::string> KeptWords(std::string_view text, bool stemmed, const TextRules& rules) {
    // Languages and lists of one's own come with the unicode rules only.
    if (!rules.unicode) return KeptWords(text, stemmed);
    std::vector<std::string> words;
    if (stemmed) {
        ForEachUnicodeField(text, [&](std::string_view field, bool ascii) {
            if (field.size() <= 3) return;
            const std::string& stem = CachedUnicodeStem(field, ascii, rules);
            if (KeepUnicode(stem)) words.push_back(stem);
        });
    } else {
        ForEachUnicodeField(text, [&](std::string_view field, bool ascii) {
            if (field.size() <= 3) return;  // three bytes are at most three characters
            if (ascii && rules.language != "turkish" && rules.language != "azerbaijani") {
                std::string lower = LowerField(field, true, rules);
                if (KeepUnicode(lower)) words.push_back(std::move(lower));
                return;
            }
            const std::string& lower = CachedUnicodeLower(field, ascii, rules);
            if (KeepUnicode(lower)) words.push_back(lower);
        });
    }
    return words;
}

bool IsRulesStopWord(std::string_view word, const TextRules& rules) {
    if (rules.DesignedStemmer() && IsStopWord(word)) return true;
    return InList(word, rules);
}

std::string FoldEssay(std::string_view text, const TextRules& rules) {
    if (rules.unicode) return std::string(text);
    return FoldText(text);
}

std::vector<std::string> SplitText(std::string_view text) {
    std::vector<std::string> fields;
    ForEachField(text, [&](std::string_view field) {
        fields.emplace_back(field);
        FoldInPlace(fields.back());
    });
    return fields;
}

// Fields hold no blanks and stems are letters and digits only, so the trimming of blanks that
// the rules ask for never changes anything and is left out.
std::vector<std::string> KeptWords(std::string_view text, bool stemmed) {
    std::vector<std::string> words;
    if (stemmed) {
        // The stemmer folds A-Z itself and drops every byte outside a-z and 0-9, so it gets the
        // raw field.
        ForEachField(text, [&](std::string_view field) {
            if (field.size() <= 3) return;  // a stem is never longer than its word
            const std::string& stem = CachedStem(field);
            if (Keep(stem)) words.push_back(stem);
        });
    } else {
        ForEachField(text, [&](std::string_view field) {
            if (!Keep(field)) return;
            words.emplace_back(field);
            FoldInPlace(words.back());
        });
    }
    return words;
}

std::vector<std::string> MakePhrases(const std::vector<std::string>& keptWords) {
    std::vector<std::string> phrases;
    if (keptWords.size() < 2) return phrases;
    phrases.reserve(keptWords.size() - 1);
    for (std::size_t i = 0; i + 1 < keptWords.size(); ++i) {
        std::string phrase;
        phrase.reserve(keptWords[i].size() + 1 + keptWords[i + 1].size());
        phrase.append(keptWords[i]).append(1, ' ').append(keptWords[i + 1]);
        phrases.push_back(std::move(phrase));
    }
    return phrases;
}

std::string TokenList(const std::vector<std::string>& tokens) {
    std::size_t size = 0;
    for (const std::string& t : tokens) size += t.size() + 3;
    std::string list;
    list.reserve(size);
    for (const std::string& t : tokens) {
        if (!list.empty()) list.push_back(',');
        list.append(1, '\'').append(t).append(1, '\'');
    }
    return list;
}

}  // namespace tav

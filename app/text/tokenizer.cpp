// SPDX-License-Identifier: Apache-2.0
#include "text/tokenizer.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "text/stemmer.h"
#include "text/text_folding.h"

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

}  // namespace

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

std::vector<WordSpan> KeptWordSpans(std::string_view text, bool stemmed) {
    std::vector<WordSpan> spans;
    ForEachField(text, [&](std::string_view field) {
        const std::size_t offset = static_cast<std::size_t>(field.data() - text.data());
        if (stemmed) {
            if (field.size() <= 3) return;
            const std::string& stem = CachedStem(field);
            if (Keep(stem)) spans.push_back({offset, field.size(), stem});
        } else if (Keep(field)) {
            std::string word(field);
            FoldInPlace(word);
            spans.push_back({offset, field.size(), std::move(word)});
        }
    });
    return spans;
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

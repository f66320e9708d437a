// SPDX-License-Identifier: Apache-2.0
#include "text/stop_words.h"

#include <cstdint>

namespace tav {

// Looks words up in a sorted list with a binary search that is confined to the entries sharing the
// word's first byte. MakeFirstEntries works out those ranges from the list at compile time, and
// IsStopWord reads them and compares through CompareBytes. The ranges and the search both rely on
// the list's ascending order, so a new entry has to go in at its sorted place, and kStopWordCount
// has to change with it. Entries are lower case and hold no apostrophes ("cant", "hasnt"), so a
// caller must bring its word into that form first.
constexpr std::array<std::string_view, kStopWordCount> kStopWords = {
    "a",          "about",      "above",     "across",     "after",        "afterwards",
    "again",      "against",    "all",       "almost",     "alone",        "along",
    "already",    "also",       "although",  "always",     "am",           "among",
    "amongst",    "amoungst",   "amount",    "an",         "and",          "another",
    "any",        "anyhow",     "anyone",    "anything",   "anyway",       "anywhere",
    "are",        "around",     "as",        "at",         "back",         "be",
    "became",     "because",    "become",    "becomes",    "becoming",     "been",
    "before",     "beforehand", "behind",    "being",      "below",        "beside",
    "besides",    "between",    "beyond",    "bill",       "both",         "bottom",
    "but",        "by",         "call",      "can",        "cannot",       "cant",
    "co",         "computer",   "con",       "could",      "couldnt",      "cry",
    "de",         "describe",   "detail",    "do",         "done",         "down",
    "due",        "during",     "each",      "eg",         "eight",        "either",
    "eleven",     "else",       "elsewhere", "empty",      "enough",       "etc",
    "even",       "ever",       "every",     "everyone",   "everything",   "everywhere",
    "except",     "few",        "fifteen",   "fify",       "fill",         "find",
    "fire",       "first",      "five",      "for",        "former",       "formerly",
    "forty",      "found",      "four",      "from",       "front",        "full",
    "further",    "get",        "give",      "go",         "had",          "has",
    "hasnt",      "have",       "he",        "hence",      "her",          "here",
    "hereafter",  "hereby",     "herein",    "hereupon",   "hers",         "herself",
    "him",        "himself",    "his",       "how",        "however",      "hundred",
    "i",          "ie",         "if",        "in",         "inc",          "indeed",
    "interest",   "into",       "is",        "it",         "its",          "itself",
    "keep",       "last",       "latter",    "latterly",   "least",        "less",
    "ltd",        "made",       "many",      "may",        "me",           "meanwhile",
    "might",      "mill",       "mine",      "more",       "moreover",     "most",
    "mostly",     "move",       "much",      "must",       "my",           "myself",
    "name",       "namely",     "neither",   "never",      "nevertheless", "next",
    "nine",       "no",         "nobody",    "none",       "noone",        "nor",
    "not",        "nothing",    "now",       "nowhere",    "of",           "off",
    "often",      "on",         "once",      "one",        "only",         "onto",
    "or",         "other",      "others",    "otherwise",  "our",          "ours",
    "ourselves",  "out",        "over",      "own",        "part",         "per",
    "perhaps",    "please",     "put",       "rather",     "re",           "same",
    "see",        "seem",       "seemed",    "seeming",    "seems",        "serious",
    "several",    "she",        "should",    "show",       "side",         "since",
    "sincere",    "six",        "sixty",     "so",         "some",         "somehow",
    "someone",    "something",  "sometime",  "sometimes",  "somewhere",    "still",
    "such",       "system",     "take",      "ten",        "than",         "that",
    "the",        "their",      "them",      "themselves", "then",         "thence",
    "there",      "thereafter", "thereby",   "therefore",  "therein",      "thereupon",
    "these",      "they",       "thick",     "thin",       "third",        "this",
    "those",      "though",     "three",     "through",    "throughout",   "thru",
    "thus",       "to",         "together",  "too",        "top",          "toward",
    "towards",    "twelve",     "twenty",    "two",        "un",           "under",
    "until",      "up",         "upon",      "us",         "very",         "via",
    "was",        "we",         "well",      "were",       "what",         "whatever",
    "when",       "whence",     "whenever",  "where",      "whereafter",   "whereas",
    "whereby",    "wherein",    "whereupon", "wherever",   "whether",      "which",
    "while",      "whither",    "who",       "whoever",    "whole",        "whom",
    "whose",      "why",        "will",      "with",       "within",       "without",
    "would",      "yet",        "you",       "your",       "yours",        "yourself",
    "yourselves",
};

namespace {

// Entries starting with byte b are [kFirstEntry[b], kFirstEntry[b + 1]); the search only looks
// there, which saves most of the comparisons of a search over the whole list.
constexpr std::array<uint16_t, 257> MakeFirstEntries() {
    // One slot more than there are byte values, so that b + 1 is a valid index even for byte 255.
    // The positions go up to 319, which is too large for an 8-bit type.
    std::array<uint16_t, 257> first{};
    // Not reset between bytes: because the list ascends, one walk through it serves all 256
    // values. An entry out of order would end up in the wrong range and not be found.
    std::size_t i = 0;
    for (std::size_t b = 0; b < 256; ++b) {
        while (i < kStopWords.size() && static_cast<unsigned char>(kStopWords[i][0]) < b) ++i;
        // The first entry whose first byte is b or higher. For 'a' this is 0, for 'b' 34 and for
        // 'c' 56, so the words with b are entries 34 to 55. A byte that starts no entry gets the
        // same position as the byte after it, which makes its range empty: 'j', 'z' and the digits
        // are such cases.
        first[b] = static_cast<uint16_t>(i);
    }
    // Closes the range of byte 255; the loop above fills only slots 0 to 255.
    first[256] = static_cast<uint16_t>(kStopWords.size());
    return first;
}

constexpr std::array<uint16_t, 257> kFirstEntry = MakeFirstEntries();

// Byte-order comparison without a library call; the stemmer asks once per word.
int CompareBytes(std::string_view a, std::string_view b) {
    // Only the common length is compared byte by byte; reading further would run past the shorter
    // text.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, to give the same order as the cast in MakeFirstEntries; a plain char may be
        // negative for bytes from 128 up.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is the beginning of the other, the shorter comes first, as in the list, where
    // "any" stands before "anyhow".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool IsStopWord(std::string_view word) {
    // An empty word has no first byte to pick a range with.
    if (word.empty()) return false;
    const auto b = static_cast<unsigned char>(word[0]);
    std::size_t lower = kFirstEntry[b];
    std::size_t upper = kFirstEntry[b + 1];
    // The candidates are [lower, upper), with upper itself excluded. If the range is empty from
    // the start, the answer is false without a single comparison.
    while (lower < upper) {
        // For "be" the range is [34, 56). The search tries entry 45 ("being"), 39 ("becomes") and
        // 36 ("became"), each of them greater, and then finds "be" at 35.
        const std::size_t middle = lower + (upper - lower) / 2;
        const int c = CompareBytes(word, kStopWords[middle]);
        if (c == 0) return true;
        if (c < 0) {
            // middle has been compared and is ruled out on either branch, so the range shrinks
            // with each round and the loop ends.
            upper = middle;
        } else {
            lower = middle + 1;
        }
    }
    return false;
}

}  // namespace tav

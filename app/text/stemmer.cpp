// SPDX-License-Identifier: Apache-2.0
#include "text/stemmer.h"

#include <array>
#include <cstddef>

#include "text/stop_words.h"

namespace tav {

namespace {

// Turns a raw word into its stem by editing one string in place. StemWord keeps the letters and
// digits in lower case, gives an empty result for short words and stop words, cuts at most one
// prefix and then runs StepSequence twice. A step works on whatever ending the steps before it
// left, so their order decides the stem. Steps 2 to 4 walk the suffix tables from the first entry
// on, after a LastBytes test has ruled out words whose last byte ends no suffix.
struct Replacement {
    std::string_view suffix;
    std::string_view with;
};

constexpr std::array<std::string_view, 9> kPrefixes = {"kilo", "micro", "milli", "intra", "ultra",
                                                       "mega", "nano",  "pico",  "pseudo"};

// A suffix must stand before any shorter one that it ends in: "organization" becomes "organize"
// through "ization", but would become "organizate" if "ation" were tried first.
constexpr std::array<Replacement, 22> kStep2 = {{
    {"ational", "ate"}, {"tional", "tion"}, {"enci", "ence"},   {"anci", "ance"},   {"izer", "ize"},
    {"iser", "ize"},    {"abli", "able"},   {"alli", "al"},     {"entli", "ent"},   {"eli", "e"},
    {"ousli", "ous"},   {"ization", "ize"}, {"isation", "ize"}, {"ation", "ate"},   {"ator", "ate"},
    {"alism", "al"},    {"iveness", "ive"}, {"fulness", "ful"}, {"ousness", "ous"}, {"aliti", "al"},
    {"iviti", "ive"},   {"biliti", "ble"},
}};

constexpr std::array<Replacement, 8> kStep3 = {{
    {"icate", "ic"},
    {"ative", ""},
    {"alize", "al"},
    {"alise", "al"},
    {"iciti", "ic"},
    {"ical", "ic"},
    {"ful", ""},
    {"ness", ""},
}};

constexpr std::array<std::string_view, 21> kStep4 = {
    "al",   "ance", "ence", "er",  "ic",  "able", "ible", "ant", "ement", "ment", "ent",
    "sion", "tion", "ou",   "ism", "ate", "iti",  "ous",  "ive", "ize",   "ise"};

// Which last bytes a table's suffixes end in, so that most words skip a table at one test.
struct LastBytes {
    std::array<bool, 256> ends{};
    bool Has(std::string_view w) const {
        return !w.empty() && ends[static_cast<unsigned char>(w.back())];
    }
};

template <std::size_t N>
constexpr LastBytes LastBytesOf(const std::array<Replacement, N>& table) {
    LastBytes l;
    for (const Replacement& r : table) l.ends[static_cast<unsigned char>(r.suffix.back())] = true;
    return l;
}

// Serves kStep4, whose entries are bare suffixes. The 21 must change together with that table's
// size, or the call below no longer compiles.
constexpr LastBytes LastBytesOf(const std::array<std::string_view, 21>& table) {
    LastBytes l;
    for (std::string_view suffix : table) l.ends[static_cast<unsigned char>(suffix.back())] = true;
    return l;
}

constexpr LastBytes kStep2Ends = LastBytesOf(kStep2);
constexpr LastBytes kStep3Ends = LastBytesOf(kStep3);
constexpr LastBytes kStep4Ends = LastBytesOf(kStep4);

bool IsAeiou(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// A y counts as a vowel only right after a, e, i, o or u.
bool IsVowelAt(std::string_view s, std::size_t i) {
    const char c = s[i];
    if (IsAeiou(c)) return true;
    return c == 'y' && i > 0 && IsAeiou(s[i - 1]);
}

// Number of places where a vowel is directly followed by a consonant.
int Measure(std::string_view s) {
    // Neighbouring vowels or neighbouring consonants add nothing: "relate" has "el" and "at", so
    // 2, while "trouble" has only "ub", so 1. A digit counts as a consonant.
    int m = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (IsVowelAt(s, i) && !IsVowelAt(s, i + 1)) ++m;
    }
    return m;
}

bool ContainsVowel(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsVowelAt(s, i)) return true;
    }
    return false;
}

// A suffix equal to the whole word does not count. Compared from the end by hand: most tries
// fail on the last byte, and a library call per try costs more than the comparison.
bool EndsWith(std::string_view w, std::string_view suffix) {
    if (suffix.size() >= w.size()) return false;
    const char* a = w.data() + w.size();
    const char* b = suffix.data() + suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (*--a != *--b) return false;
    }
    return true;
}

// Callers test EndsWith first; with a suffix longer than w the subtraction would wrap around.
std::string_view StemOf(std::string_view w, std::string_view suffix) {
    return w.substr(0, w.size() - suffix.size());
}

// Consonant-vowel-consonant ending whose last consonant is w, x or y.
bool EndsCvc(std::string_view s) {
    const std::size_t n = s.size();
    if (n < 3) return false;
    const char last = s[n - 1];
    if (last != 'w' && last != 'x' && last != 'y') return false;
    return !IsVowelAt(s, n - 1) && IsVowelAt(s, n - 2) && !IsVowelAt(s, n - 3);
}

// Every edit below shortens the word or grows it back by at most what was just cut, so the
// string never reallocates.
void ReplaceSuffix(std::string& w, std::size_t suffixLength, std::string_view with) {
    w.resize(w.size() - suffixLength);
    w.append(with);
}

// "caresses" becomes "caress", "ponies" becomes "poni" and "cats" becomes "cat", while "caress"
// keeps its double s. A lone "s" becomes empty, so the later steps must cope with an empty word.
void Step1a(std::string& w) {
    if (w.empty() || w.back() != 's') return;
    if (EndsWith(w, "sses") || EndsWith(w, "ies")) {
        w.resize(w.size() - 2);
    } else if (w.size() < 2 || w[w.size() - 2] != 's') {
        w.pop_back();
    }
}

void Step1b(std::string& w) {
    if (EndsWith(w, "eed")) {
        // "agreed" becomes "agree", but "feed" stays, as its stem "f" measures 0. The return holds
        // in both cases, since the "ed" rule below would otherwise cut "feed" to "fe".
        if (Measure(StemOf(w, "eed")) > 0) w.pop_back();
        return;
    }
    std::size_t cut = 0;
    if (EndsWith(w, "ing")) {
        cut = 3;
    } else if (EndsWith(w, "ed")) {
        cut = 2;
    }
    // Without a vowel in front, the ending belongs to the word: "sing" stays whole, and so does
    // "flying", where the y after l is no vowel.
    if (cut == 0 || !ContainsVowel(std::string_view(w).substr(0, w.size() - cut))) return;
    w.erase(w.size() - cut);
    // Repairs what the cut left behind: "sized" gives "siz" and then "size", "hopping" gives
    // "hopp" and then "hop". Only s and z stay doubled, so "falling" ends as "fal".
    if (EndsWith(w, "at") || EndsWith(w, "bl") || EndsWith(w, "iz")) {
        w.push_back('e');
    } else if (w.size() > 1 && w.back() == w[w.size() - 2] && w.back() != 's' && w.back() != 'z') {
        w.pop_back();
    }
}

void Step1c(std::string& w) {
    // "happy" becomes "happi", but "sky" stays because "sk" has no vowel.
    if (EndsWith(w, "y") && ContainsVowel(StemOf(w, "y"))) w.back() = 'i';
}

template <std::size_t N>
void ReplaceFirst(std::string& w, const std::array<Replacement, N>& table, const LastBytes& ends) {
    if (!ends.Has(w)) return;
    for (const Replacement& r : table) {
        // A suffix that matches but leaves too small a measure does not end the search; later
        // entries still get their try.
        if (EndsWith(w, r.suffix) && Measure(StemOf(w, r.suffix)) > 0) {
            ReplaceSuffix(w, r.suffix.size(), r.with);
            return;
        }
    }
}

void Step4(std::string& w) {
    if (!kStep4Ends.Has(w)) return;
    for (std::string_view suffix : kStep4) {
        // The stem must measure at least 2 here. "settlement" fails with "ement" and "ment", whose
        // stems measure 1, and then loses "ent", because "settlem" measures 2.
        if (EndsWith(w, suffix) && Measure(StemOf(w, suffix)) > 1) {
            w.resize(w.size() - suffix.size());
            return;
        }
    }
}

void Step5(std::string& w) {
    if (!w.empty() && w.back() == 'e') {
        const int m = Measure(w);
        // With a measure of 1 the e goes unless the rest passes EndsCvc: "rate" becomes "rat",
        // while "luxe" keeps its e because of "lux".
        if (m > 1 || (m == 1 && !EndsCvc(std::string_view(w).substr(0, w.size() - 1)))) {
            w.pop_back();
        }
    }
    // "install" measures 2 and becomes "instal"; "small" measures 1 and stays.
    if (w.size() >= 2 && w[w.size() - 1] == 'l' && w[w.size() - 2] == 'l' && Measure(w) > 1) {
        w.pop_back();
    }
}

void StepSequence(std::string& w) {
    if (w.empty()) return;
    Step1a(w);
    Step1b(w);
    // Has to run before the step 2 table, whose entries such as "enci" expect the i: "frequency"
    // becomes "frequenci" and then "frequence".
    Step1c(w);
    ReplaceFirst(w, kStep2, kStep2Ends);
    ReplaceFirst(w, kStep3, kStep3Ends);
    Step4(w);
    Step5(w);
}

}  // namespace

std::string StemWord(std::string_view word) {
    std::size_t kept = 0;
    for (char c : word) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ++kept;
    }
    // Counts only letters and digits, so "a-b" has 2 and is dropped.
    if (kept <= 2) return {};

    std::string w;
    w.reserve(kept);
    for (char c : word) {
        if (c >= 'A' && c <= 'Z') {
            w.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            w.push_back(c);
        }
    }
    // Tested on the filtered word, so "can't" matches the entry "cant". It comes before the prefix
    // cut and the steps; what they leave is not looked up again.
    if (IsStopWord(w)) return {};

    for (std::string_view prefix : kPrefixes) {
        if (w.starts_with(prefix)) {
            // A word that is nothing but a prefix, such as "kilo", becomes empty here, and
            // StepSequence then returns at once.
            w.erase(0, prefix.size());
            break;
        }
    }
    StepSequence(w);
    // The second pass handles endings that the first one uncovers: "willingness" leaves the first
    // as "willing" and the second as "wil".
    StepSequence(w);
    return w;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "project/text_rules_choice.h"

#include <algorithm>

#include "project/stop_word_lists.h"
#include "text/decoding.h"
#include "text/snowball_stemmer.h"

namespace tav {

namespace {

// Turns the texts a user gives into one checked TextRules, tells whether two rule sets differ, and
// words a set for reports. ChooseTextRules compares names in lower case (only A to Z change, other
// bytes pass as they are) and takes its languages from the same list that OfferedLanguages gives
// out. Each check that fails returns its message at once.
std::string LowerName(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::vector<std::string> OfferedLanguages() {
    std::vector<std::string> languages{kDesignedLanguage};
    for (const std::string& name : SnowballLanguages()) {
        // The designed language already heads the list, so it is skipped here and cannot appear
        // twice.
        if (name != kDesignedLanguage) languages.push_back(name);
    }
    return languages;
}

std::string ChooseTextRules(const std::string& rulesName, const std::string& language,
                            const std::string& stopWordFile, const std::string& encoding,
                            TextRules& rules) {
    const std::string name = LowerName(rulesName);
    if (!name.empty() && name != kUnicodeRulesName && name != kBytesRulesName)
        return "The text rules are \"unicode\" or \"bytes\", not \"" + rulesName + "\".";
    // Gathered in a local, so a refused choice leaves the caller's `rules` untouched.
    TextRules chosen;
    // An empty name passed the check above and counts as unicode here.
    chosen.unicode = name != kBytesRulesName;
    chosen.language = language.empty() ? kDesignedLanguage : LowerName(language);
    const std::vector<std::string> offered = OfferedLanguages();
    if (std::find(offered.begin(), offered.end(), chosen.language) == offered.end())
        return "There is no stemmer for the language \"" + language + "\".";
    chosen.stopWordFile = stopWordFile;
    if (!encoding.empty() && !IsKnownEncoding(encoding))
        return "The encoding \"" + encoding + "\" is unknown.";
    // The default is kept as "", so a project that never chose one writes no key for it.
    if (LowerName(encoding) != LowerName(kDefaultLegacyEncoding)) chosen.encoding = encoding;
    // Tests the stored encoding, not the argument: naming the default encoding along with "bytes"
    // is accepted, since it was kept as "".
    if (!chosen.unicode && (chosen.language != kDesignedLanguage || !stopWordFile.empty() ||
                            !chosen.encoding.empty())) {
        return "The byte text rules know English and its own stop words only; choose the "
               "unicode rules for another language, a stop-word file or an encoding.";
    }
    std::string why;
    if (!LoadStopWords(chosen, &why))
        return "The stop-word file " + stopWordFile + " cannot be read: " + why;
    rules = std::move(chosen);
    // An empty text means success.
    return {};
}

bool TokensDiffer(const TextRules& a, const TextRules& b) {
    // The encoding counts only under unicode rules; testing `a` is enough, as `b` has the same
    // flag by then.
    return a.unicode != b.unicode || a.language != b.language || a.stopWordFile != b.stopWordFile ||
           (a.unicode && a.LegacyEncoding() != b.LegacyEncoding());
}

std::string TextRulesLine(const TextRules& rules) {
    std::string line =
        std::string("Text rules: ") + rules.RulesName() + ", language " + rules.language;
    if (rules.unicode) line += ", legacy encoding " + rules.LegacyEncoding();
    // A chosen file is named before any built-in list; a loaded list of 231 words without one
    // gives ", stop words 231 (installed list)".
    if (!rules.stopWordFile.empty()) {
        line += ", stop words from " + rules.stopWordFile;
    } else if (rules.DesignedStemmer()) {
        line += ", designed stop words";
    } else if (rules.stopWords != nullptr) {
        line += ", stop words " + std::to_string(rules.stopWords->Size()) + " (installed list)";
    } else {
        line += ", no stop-word list";
    }
    return line;
}

}  // namespace tav

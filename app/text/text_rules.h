// SPDX-License-Identifier: Apache-2.0
// A project's text rules: the designed byte rules or Unicode's, the language that chooses the
// stemmer and stop words, the project's own stop-word file and the encoding of essays that are
// neither UTF-8 nor marked by a byte-order mark. Training and scoring read essays by them alike.
#pragma once

#include <memory>
#include <string>

#include "text/word_list.h"

namespace tav {

inline constexpr const char* kDesignedLanguage = "english";
inline constexpr const char* kDefaultLegacyEncoding = "WINDOWS-1252";

struct TextRules {
    bool unicode = false;  // false: the designed byte rules
    std::string language = kDesignedLanguage;
    std::string stopWordFile;  // "" : the language's own list
    std::string encoding;      // "" : kDefaultLegacyEncoding
    // The list in use besides the designed English one (which the stemmer applies itself):
    // the language's installed list or the project's own file; null when there is none.
    std::shared_ptr<const WordList> stopWords;

    bool Designed() const {
        return !unicode && language == kDesignedLanguage && stopWordFile.empty() &&
               encoding.empty();
    }
    bool DesignedStemmer() const { return language == kDesignedLanguage; }
    const std::string& LegacyEncoding() const;
    // "unicode" or "bytes", as the project file and the reports name them.
    const char* RulesName() const { return unicode ? "unicode" : "bytes"; }
};

// The rules of a project whose file names none.
inline const TextRules& DesignedRules() {
    static const TextRules rules;
    return rules;
}

}  // namespace tav

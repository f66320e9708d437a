// SPDX-License-Identifier: Apache-2.0
#include "project/stop_word_lists.h"

#include "ui/data_files.h"

namespace tav {

// A slash in the language could lead the path out of the stopwords folder, so such a name counts
// as having no list.
std::string InstalledStopWordFile(const std::string& language) {
    if (language.empty() || language.find('/') != std::string::npos) return {};
    return FindDataFile("stopwords/" + language + ".txt");
}

bool LoadStopWords(TextRules& rules, std::string* why) {
    // Cleared first, so a list from earlier rules never stays behind on the early returns.
    rules.stopWords = nullptr;
    if (!rules.unicode) return true;
    if (!rules.stopWordFile.empty()) {
        rules.stopWords = WordList::Read(rules.stopWordFile, why);
        return rules.stopWords != nullptr;
    }
    if (rules.DesignedStemmer()) return true;
    const std::string installed = InstalledStopWordFile(rules.language);
    // An unreadable installed list is no failure: the rules simply keep no list.
    if (!installed.empty()) rules.stopWords = WordList::Read(installed, nullptr);
    return true;
}

}  // namespace tav

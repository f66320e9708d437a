// SPDX-License-Identifier: Apache-2.0
// Which stop-word list a project's text rules use: the project's own file when it names one,
// else the list installed for its language (stopwords/<language>.txt in the data folder), else
// none. English keeps its designed list, which the stemmer applies itself.
#pragma once

#include <string>

#include "text/text_rules.h"

namespace tav {

// Sets rules.stopWords. False, with the reason, when the project's own file cannot be read.
bool LoadStopWords(TextRules& rules, std::string* why);

// The installed list's path for a language, "" when none is installed.
std::string InstalledStopWordFile(const std::string& language);

}  // namespace tav

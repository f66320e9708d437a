// SPDX-License-Identifier: Apache-2.0
#include "training/frequent_words.h"

#include <odelix.h>

#include <vector>

#include "training/recompute_probabilities.h"
#include "training/token_store.h"

namespace tav {

bool LoadFrequentWords(const std::string& table, FrequentWords& frequent) {
    frequent.clear();
    double longest = 0;
    std::vector<std::string> words;
    SQL_ErrorClearAll();
    // Four bytes per character covers any encoding the length function may count in.
    if (QueryRow("select max(length(Vocab)) from " + table, 1, &longest) < 0 ||
        !QueryTexts(FrequentWordsQuery(ModelFrom(table)), 4 * static_cast<std::size_t>(longest),
                    words)) {
        return false;
    }
    for (const std::string& w : words) ++frequent[w];
    return true;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "evaluation/training_lengths.h"

#include <string>

#include "project/project_info.h"
#include "scoring/essay_tokens.h"
#include "training/essay_file.h"
#include "training/store_sql.h"
#include "training/token_store.h"

namespace tav {

// Lists each group's trained files from the database and counts the tokens of those it can read.
// The vector is emptied first, but a query failing at a later group returns false with the earlier
// groups' counts still in it.
bool TrainingEssayWords(std::vector<int64_t>& words) {
    words.clear();
    const std::string table = ScoringTable();
    constexpr std::size_t kLongestPath = 65535;
    for (int32_t g = 1; g <= gProject.incats; ++g) {
        std::vector<std::string> files;
        if (!QueryTexts(TrainedSetSql(g, kWord), kLongestPath, files)) return false;
        for (const std::string& file : files) {
            std::string text;
            // A skipped file leaves no placeholder, so positions in words do not match positions
            // in the file list.
            if (!ReadEssayFile(file, text)) continue;
            words.push_back(static_cast<int64_t>(EssayTokens(text, 1, table).size()));
        }
    }
    return true;
}

}  // namespace tav

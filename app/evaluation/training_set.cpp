// SPDX-License-Identifier: Apache-2.0
#include "evaluation/training_set.h"

#include <algorithm>
#include <string>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/essay_tokens.h"
#include "sources/essay_source.h"
#include "text/store_numbers.h"
#include "training/essay_digest.h"
#include "training/essay_file.h"
#include "training/store_queries.h"

namespace tav {

// Walks the trained files group by group, collecting word counts and one text line per file, then
// digests the lines. If a query fails, the set keeps what earlier groups added but its digest
// stays empty, so use it only on true.
bool ReadTrainingSet(TrainingSet& set) {
    set = TrainingSet{};
    const std::string table = ScoringTable();
    std::string lines;
    for (int32_t g = 1; g <= gProject.incats; ++g) {
        std::vector<std::string> files;
        if (!QueryTexts(TrainedSetSql(g, kWord), kLongestPath, files)) return false;
        // Line order changes the final digest, so sorting keeps it independent of the order the
        // query returns.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::string text;
            if (!ReadEssayFile(file, text)) {
                ++set.unreadable;
                // An unreadable file still gets a line, with an empty digest field, so its loss
                // changes the set's digest.
                lines += std::to_string(g) + "\t" + file + "\t\n";
                continue;
            }
            // The digest is of the bytes, as training keeps it; the words are of the text the
            // bytes decode to, as scoring reads it.
            const std::string digest = EssayDigest(text);
            // Rewrites text in place, so the digest of the raw bytes has to be taken before this
            // call.
            if (!ToEssayText(file, text, gProject.text)) {
                ++set.unreadable;
                lines += std::to_string(g) + "\t" + file + "\t\n";
                continue;
            }
            ++set.essays;
            set.words.push_back(static_cast<int64_t>(EssayTokens(text, 1, table).size()));
            lines += std::to_string(g) + "\t" + file + "\t" + digest + "\n";
        }
    }
    set.digest = EssayDigest(lines);
    return true;
}

}  // namespace tav

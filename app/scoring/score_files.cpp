// SPDX-License-Identifier: Apache-2.0
#include "scoring/score_files.h"

#include <optional>

#include "project/project_info.h"
#include "scoring/essay_scoring.h"
#include "scoring/score_essays.h"
#include "scoring/scoring_snapshot.h"
#include "sources/essay_source.h"
#include "training/essay_file.h"

namespace tav {

// Gives `verdicts` one entry per essay at the same index. One essay that fails does not stop the
// others, so a true result does not mean that every essay was scored.
bool ScoreEssayList(const std::vector<EssayToScore>& essays, std::vector<EssayVerdict>& verdicts) {
    // Done before anything can fail: after a false return the caller still finds one unread
    // verdict per essay.
    verdicts.assign(essays.size(), EssayVerdict{});
    std::optional<ScoringHold> hold;
    if (!RecomputeForScoring(hold)) return false;
    ScoringSnapshot snapshot;
    if (!LoadScoringSnapshot(snapshot, hold)) return false;
    // One essay held at a time, as a set run holds them.
    for (std::size_t i = 0; i < essays.size(); ++i) {
        EssayVerdict& v = verdicts[i];
        std::string text;
        // The flag decides, not the text: an essay with `hasText` set and an empty text is not
        // looked up by its path.
        if (essays[i].hasText) {
            text = essays[i].text;
            if (!ToEssayText("-", text, gProject.text, &v.why)) continue;
        } else if (!ReadEssayFile(essays[i].path, text, &v.why) ||
                   !ToEssayText(essays[i].path, text, gProject.text, &v.why)) {
            continue;
        }
        // Reached only with a converted text, so `scores` and `predicted` mean something only
        // where `read` is true.
        v.read = true;
        v.scores = snapshot.Score(text, kAllKinds);
        v.predicted = PredictedGroup(v.scores);
    }
    ZapVocabularies();
    return true;
}

}  // namespace tav

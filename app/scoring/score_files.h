// SPDX-License-Identifier: Apache-2.0
// Scoring essays that lie anywhere (files and folders named by the user, or a text already
// read): the probabilities are recomputed for the coded kinds as a Score run does, then each
// essay is scored from one snapshot. Nothing is written: the project's logs stay as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/group_scores.h"

namespace tav {

struct EssayToScore {
    std::string path;  // read from here unless `hasText`
    std::string id;    // the path relative to the folder given, or the name given
    bool hasText = false;
    std::string text = {};
    std::string skipped = {};  // why it is not read at all (a folder that cannot be listed)
};

struct EssayVerdict {
    bool read = false;
    std::string why;        // why it could not be read
    int32_t predicted = 0;  // 0 = no group
    GroupScores scores;     // entries 1..n
};

// Scores every essay with the current scoring options and open project. False, after telling
// the user, when the database failed; essays that could not be read are marked in `verdicts`.
bool ScoreEssayList(const std::vector<EssayToScore>& essays, std::vector<EssayVerdict>& verdicts);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The evaluation lists Top Words, Top Word Pairs and Top Args: the 100 tokens of a kind with the
// highest information gain in the unstemmed table, with their counts and probabilities per
// group. Recomputes that kind first, with stop words and common tokens included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// One row of a list, the token whole as the database holds it; counts and p hold groups 1..n
// at 0..n-1.
struct TopToken {
    int32_t rank = 0;
    std::string token;
    std::vector<double> counts, p;
    double entropy = 0;
};

// Commands 70 (kind 1), 71 (kind 2) and 73 (kind 3). With `rows`, the list's rows go there too
// (the command line's JSON); false when the list could not be read whole.
bool ListTopTokens(int32_t kind, std::vector<TopToken>* rows = nullptr);

// The heading pieces, in the order they are appended (empty pieces are skipped by the pane).
std::vector<std::string> TopTokensHeading(int32_t groups);
// One row; counts and p hold groups 1..n at indices 1..n. The token is shown as DisplayToken
// shows it, in a column of 15 characters.
std::string TopTokensRow(int32_t rank, const std::string& token, const std::vector<double>& counts,
                         const std::vector<double>& p, double entropy, int32_t groups);

}  // namespace tav

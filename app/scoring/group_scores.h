// The group score array that the scorers multiply and normalise: one extended-precision entry per
// score group, index 0 unused. Long essays multiply thousands of small probabilities, so the
// products are rescaled on the way; only ratios matter, and normalising removes the scale.
#pragma once

#include <vector>

namespace tav {

using GroupScores = std::vector<long double>;  // entries 1..n; index 0 is left alone

// Divides entries 1..n by their largest one once it has fallen far below 1, so that a long
// product never underflows. Does nothing when every entry is 0.
void KeepInRange(GroupScores& scores);

// Divides entries 1..n by their sum when it is above 0; otherwise leaves them (all 0).
void NormaliseScores(GroupScores& scores);

}  // namespace tav

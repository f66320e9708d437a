#include "scoring/group_scores.h"

#include <cstddef>

namespace tav {

namespace {
// Far from both ends of the 80-bit range (about 1e-4951 .. 1e4932), yet rare enough to cost
// nothing: rescaling happens after a few hundred small factors at most.
constexpr long double kRescaleBelow = 1e-1000L;
}  // namespace

void KeepInRange(GroupScores& scores) {
    long double largest = 0;
    for (std::size_t g = 1; g < scores.size(); ++g) {
        if (scores[g] > largest) largest = scores[g];
    }
    if (largest <= 0 || largest >= kRescaleBelow) return;
    for (std::size_t g = 1; g < scores.size(); ++g) scores[g] /= largest;
}

void NormaliseScores(GroupScores& scores) {
    long double sum = 0;
    for (std::size_t g = 1; g < scores.size(); ++g) sum += scores[g];
    if (!(sum > 0)) return;
    for (std::size_t g = 1; g < scores.size(); ++g) scores[g] /= sum;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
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

// The multinomial product of one essay and kind: the priors times p(g) of every row taken.
// While every group stays within the extended range the product is formed and rescaled as
// always; a group that falls out of it (the rescaling would lose it against the leader) makes
// the result come from the same product accumulated as logarithms instead, which no length of
// essay can push out of range.
class MultinomialProduct {
  public:
    // scores holds the priors (entries 1..n).
    explicit MultinomialProduct(GroupScores& scores);
    // p holds p(1)..p(n) at indices 1..n; groups whose p is not above 0 are left alone.
    void Multiply(const double* p);
    // Leaves the normalised probabilities in the scores.
    void Finish();

  private:
    GroupScores& scores_;
    std::vector<long double> logs_;
    bool outOfRange_ = false;
};

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "evaluation/bootstrap.h"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

// SplitMix64: small, fast and the same everywhere, unlike the standard distributions.
class Draws {
  public:
    explicit Draws(uint64_t seed) : state_(seed) {}
    // The state only moves on by a fixed step and the mixing works on a copy. The arithmetic
    // relies on unsigned overflow wrapping around.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n) by the multiply-shift method.
    std::size_t Below(std::size_t n) {
        // The upper half of the 128-bit product is the result: a draw of 2^63 with n = 10 gives 5.
        // It stays below n for every n above 0.
        return static_cast<std::size_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
    }

  private:
    uint64_t state_;
};

// Sorts the caller's vector in place. Without values both bounds stay unset.
Interval IntervalOf(std::vector<double>& values) {
    Interval i;
    i.defined = static_cast<int32_t>(values.size());
    if (values.empty()) return i;
    std::sort(values.begin(), values.end());
    i.low = Quantile(values, 0.025);
    i.high = Quantile(values, 0.975);
    return i;
}

}  // namespace

// Needs at least one value, since size() - 1 would wrap around on an empty vector. For 1000 values
// and q = 0.025, h is 24.975: the result lies 0.975 of the way from element 24 to element 25.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.size() == 1) return sorted[0];
    const double h = q * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(h));
    // With q = 1 the position is the last element, which has no right neighbour to interpolate
    // with.
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (h - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

AgreementIntervals BootstrapAgreement(const std::vector<std::pair<int32_t, int32_t>>& pairs,
                                      int32_t groups, int32_t resamples, uint64_t seed) {
    AgreementIntervals r;
    r.resamples = resamples;
    r.seed = seed;
    if (pairs.empty() || resamples < 1) return r;
    Draws draws(seed);
    std::vector<double> accuracy, exact, adjacent, kappa, qwk, pearson;
    // A figure undefined in a resample is left out, so its percentiles cover fewer values than
    // `resamples` and Interval::defined says how many.
    auto keep = [](std::vector<double>& to, const std::optional<double>& v) {
        if (v) to.push_back(*v);
    };
    for (int32_t b = 0; b < resamples; ++b) {
        ConfusionCounts table(groups);
        // One draw per pair: an extra call to `draws` would shift every later resample of the same
        // seed.
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const auto& [observed, predicted] = pairs[draws.Below(pairs.size())];
            table.Add(observed, predicted);
        }
        const AgreementFigures f = ComputeAgreement(table);
        keep(accuracy, f.accuracy);
        keep(exact, f.exact);
        keep(adjacent, f.adjacent);
        keep(kappa, f.kappa);
        keep(qwk, f.qwk);
        keep(pearson, f.pearson);
    }
    r.accuracy = IntervalOf(accuracy);
    r.exact = IntervalOf(exact);
    r.adjacent = IntervalOf(adjacent);
    r.kappa = IntervalOf(kappa);
    r.qwk = IntervalOf(qwk);
    r.pearson = IntervalOf(pearson);
    return r;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "evaluation/second_rater.h"

#include <cmath>

namespace tav {

namespace {

// Sets the machine's scores beside one or two human raters and judges the result against fixed
// bars. RatedEssays turns a run into one list of score triples, which CompareSecondRater uses
// twice: the essays with all three scores feed the two confusion tables and the mean differences,
// while the whole list goes to Prmse. An undefined figure travels as an empty optional through
// Minus and AcceptanceBars, so it is never mistaken for 0.
struct Moments {
    double mean = 0, variance = 0;  // sample variance (n - 1)
    std::size_t n = 0;
};

// Below two values the variance stays 0, which looks the same as scores that do not vary, so
// callers check n as well. For {1, 3} the mean is 2 and the variance (1 + 1) / 1 = 2.
Moments MomentsOf(const std::vector<int32_t>& v) {
    Moments m;
    m.n = v.size();
    if (v.empty()) return m;
    for (int32_t x : v) m.mean += x;
    m.mean /= static_cast<double>(v.size());
    if (v.size() < 2) return m;
    for (int32_t x : v) m.variance += (x - m.mean) * (x - m.mean);
    m.variance /= static_cast<double>(v.size() - 1);
    return m;
}

// The sign follows b: positive when b scores higher than a. Pooling averages the two variances
// with equal weight. With a = {1, 3} and b = {2, 4} both variances are 2, giving 1 / sqrt(2),
// about 0.71.
std::optional<double> Difference(const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                                 bool pooled) {
    const Moments ma = MomentsOf(a), mb = MomentsOf(b);
    if (ma.n < 2 || mb.n < 2) return std::nullopt;
    const double variance = pooled ? (ma.variance + mb.variance) / 2 : ma.variance;
    if (!(variance > 0)) return std::nullopt;
    return (mb.mean - ma.mean) / std::sqrt(variance);
}

std::optional<double> Minus(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

}  // namespace

std::optional<double> StandardizedMeanDifference(const std::vector<int32_t>& a,
                                                 const std::vector<int32_t>& b) {
    return Difference(a, b, false);
}

std::optional<double> PooledStandardizedMeanDifference(const std::vector<int32_t>& a,
                                                       const std::vector<int32_t>& b) {
    return Difference(a, b, true);
}

std::optional<double> Prmse(const std::vector<RatedEssay>& essays) {
    // Each essay's c ratings (1 or 2) and their mean; the human error variance from the
    // double-scored essays' spread about their own means.
    double ratings = 0, ratingsSquared = 0, sumMeans = 0, spread = 0, spreadDegrees = 0;
    std::size_t n = 0;
    for (const RatedEssay& e : essays) {
        if (e.machine == 0) continue;
        const double c = e.second ? 2 : 1;
        const double mean = e.second ? (e.human + *e.second) / 2.0 : e.human;
        ratings += c;
        ratingsSquared += c * c;
        sumMeans += c * mean;
        if (e.second) {
            // Two ratings leave one degree of freedom: scores 2 and 4 have mean 3 and add 1 + 1 =
            // 2 to the spread.
            spread += (e.human - mean) * (e.human - mean) + (*e.second - mean) * (*e.second - mean);
            spreadDegrees += 1;
        }
        ++n;
    }
    // Without a double-scored essay the error variance would divide by 0; with a single essay the
    // divisor of the true variance, c - c * c / c, would be 0.
    if (spreadDegrees == 0 || n < 2) return std::nullopt;
    const double errorVariance = spread / spreadDegrees;
    const double grand = sumMeans / ratings;
    double between = 0, machineError = 0;
    for (const RatedEssay& e : essays) {
        if (e.machine == 0) continue;
        const double c = e.second ? 2 : 1;
        const double mean = e.second ? (e.human + *e.second) / 2.0 : e.human;
        between += c * (mean - grand) * (mean - grand);
        machineError += c * (mean - e.machine) * (mean - e.machine);
    }
    // Rating error alone contributes about n - 1 error variances to the spread between essays, so
    // that share is taken out first.
    const double trueVariance = (between - (static_cast<double>(n) - 1) * errorVariance) /
                                (ratings - ratingsSquared / ratings);
    // A mean of c ratings carries 1 / c of the error variance and is weighted by c, so each essay
    // contributes one whole error variance whether rated once or twice.
    const double trueError = (machineError - static_cast<double>(n) * errorVariance) / ratings;
    if (!(trueVariance > 0)) return std::nullopt;
    return 1 - trueError / trueVariance;
}

// Essays without an observed group are dropped, but those without a prediction stay with machine
// 0, so callers must filter them. The counts are added to, not reset.
std::vector<RatedEssay> RatedEssays(const ScoringRunRecord& run, const EssayValues* second,
                                    SecondRaterFigures* counts) {
    std::vector<RatedEssay> rated;
    for (const ScoredEssay& e : run.essays) {
        if (e.observed < 1) continue;
        RatedEssay r{e.observed, e.predicted, std::nullopt};
        if (second) {
            if (auto text = ValueOf(*second, e)) {
                r.second = ScorePoint(*text, run.groups);
                if (counts) ++(r.second ? counts->rated : counts->outOfRange);
            }
        }
        rated.push_back(r);
    }
    return rated;
}

SecondRaterFigures CompareSecondRater(const ScoringRunRecord& run, const EssayValues& second) {
    SecondRaterFigures f;
    f.source = second.source;
    const std::vector<RatedEssay> rated = RatedEssays(run, &second, &f);
    // Relies on RatedEssays having filled both counts: 10 second scores with 7 rated and 1 out of
    // range leave 2 unmatched.
    f.unmatched = static_cast<int64_t>(second.byId.size()) - f.rated - f.outOfRange;
    ConfusionCounts hm(run.groups), hh(run.groups);
    std::vector<int32_t> first, machine, other;
    for (const RatedEssay& r : rated) {
        // Both tables and all three vectors take the same essays, so the degradation reflects the
        // raters and not a different selection.
        if (!r.second || r.machine == 0) continue;
        hm.Add(r.human, r.machine);
        hh.Add(r.human, *r.second);
        first.push_back(r.human);
        machine.push_back(r.machine);
        other.push_back(*r.second);
    }
    f.doubleScored = static_cast<int64_t>(first.size());
    f.humanMachine = ComputeAgreement(hm);
    f.humanHuman = ComputeAgreement(hh);
    f.degradationQwk = Minus(f.humanMachine.qwk, f.humanHuman.qwk);
    f.degradationR = Minus(f.humanMachine.pearson, f.humanHuman.pearson);
    f.smdHumanMachine = StandardizedMeanDifference(first, machine);
    f.smdHumanHuman = PooledStandardizedMeanDifference(first, other);
    // Gets the single-scored essays too, which still inform the true-score variance and the
    // machine's error.
    f.prmse = Prmse(rated);
    if (f.outOfRange > 0) {
        f.notes.push_back(std::to_string(f.outOfRange) +
                          " second scores are not a group number from 1 to " +
                          std::to_string(run.groups) + " and are left out.");
    }
    if (f.unmatched > 0) {
        f.notes.push_back(std::to_string(f.unmatched) +
                          " second scores name no essay of this run and are left out.");
    }
    if (f.doubleScored == 0) {
        f.notes.push_back("No essay of this run has a second score: there is nothing to compare.");
    } else if (!f.prmse) {
        f.notes.push_back(
            "PRMSE is undefined: the human scores leave no true-score variance to explain.");
    }
    return f;
}

// An essay enters both vectors or neither, so the two means cover the same essays.
std::optional<double> MachineSmd(const ScoringRunRecord& run) {
    std::vector<int32_t> human, machine;
    for (const ScoredEssay& e : run.essays) {
        if (e.observed < 1 || e.predicted < 1) continue;
        human.push_back(e.observed);
        machine.push_back(e.predicted);
    }
    return StandardizedMeanDifference(human, machine);
}

std::vector<Bar> AcceptanceBars(const AgreementFigures& all, std::optional<double> smd,
                                const SecondRaterFigures* second) {
    std::vector<Bar> bars;
    // The test runs only on a defined value; otherwise met stays empty, which is distinct from a
    // failed bar.
    auto add = [&](const char* name, std::optional<double> value, auto test) {
        Bar b{name, value, std::nullopt};
        if (value) b.met = test(*value);
        bars.push_back(b);
    };
    // Compared as the figures are printed, to four decimals, so that a value shown as .7000
    // is never marked short of a bar of .70.
    auto shown = [](double v) { return std::round(v * 10000) / 10000; };
    // 0.69996 rounds to 0.7 and meets the bar; 0.69994 rounds to 0.6999 and does not.
    add("QWK >= .70", all.qwk, [&](double v) { return shown(v) >= 0.70; });
    add("Pearson r >= .70", all.pearson, [&](double v) { return shown(v) >= 0.70; });
    // The degradation is human-machine minus human-human, so it is negated to give the drop: 0.72
    // against 0.80 is -0.08, a drop of 0.08 that meets the bar. A machine agreeing better than the
    // second human gives a negative drop and passes.
    add("QWK degradation from human-human < .10",
        second ? second->degradationQwk : std::optional<double>(),
        [&](double v) { return shown(-v) < 0.10; });
    add("|SMD| <= .15", smd, [&](double v) { return std::abs(shown(v)) <= 0.15; });
    return bars;
}

}  // namespace tav

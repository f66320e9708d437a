// SPDX-License-Identifier: Apache-2.0
#include "evaluation/calibration_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tav {

namespace {

// Fits, for each group, a map from the model's probability to the share of essays in that group,
// and applies, writes and reads such maps. FitCalibration turns scored essays into (probability, 0
// or 1) points and hands them to Isotonic or Platt; CalibratedRun passes each predicted essay
// through CalibratedProbabilities, which maps group by group with MapProbability and normalises.
// The method stored in the map decides whether x and y or a and b of a GroupCalibration are read,
// so it must agree with how the groups were fitted. CalibrationText and ReadCalibration share one
// line format and must change together.
constexpr double kResolution = 1e-15;

// Pool adjacent violators over (p, y) sorted by p: blocks of non-decreasing means; each block
// gives the points (its lowest p, mean) and (its highest p, mean), so that the map is linear
// between blocks and flat within them.
GroupCalibration Isotonic(std::vector<std::pair<double, double>> points) {
    GroupCalibration c;
    if (points.empty()) return c;
    // Pooling compares neighbours and MapProbability searches x by bisection, so both depend on
    // this order.
    std::sort(points.begin(), points.end());
    struct Block {
        double low, high, sum, weight;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < points.size();) {
        // Probabilities less than 1e-15 apart (a double's resolution near 1) are one point,
        // at the first of them, whose target is their mean.
        Block b{points[i].first, points[i].first, 0, 0};
        // For a p in 0..1 this takes at least the point the block started at, so the outer loop
        // moves on although it has no increment of its own.
        for (; i < points.size() && points[i].first < b.low + kResolution; ++i) {
            b.sum += points[i].second;
            b.weight += 1;
        }
        blocks.push_back(b);
        // A merge lowers the mean of the earlier block, which may now violate the one before it,
        // so the check runs backwards until the means rise. Points (0.2, 0), (0.4, 1), (0.6, 0),
        // (0.8, 1): the 1 at 0.4 and the 0 at 0.6 pool to a mean of 0.5 over 0.4..0.6, and the
        // means become 0, 0.5, 1. Equal means are pooled too.
        while (blocks.size() > 1) {
            Block& last = blocks.back();
            Block& before = blocks[blocks.size() - 2];
            if (before.sum / before.weight < last.sum / last.weight) break;
            before.high = last.high;
            before.sum += last.sum;
            before.weight += last.weight;
            blocks.pop_back();
        }
    }
    for (const Block& b : blocks) {
        c.x.push_back(b.low);
        c.y.push_back(b.sum / b.weight);
        // A block of one point gives one entry; a second with the same x would break the strict
        // rise of x.
        if (b.high != b.low) {
            c.x.push_back(b.high);
            c.y.push_back(b.sum / b.weight);
        }
    }
    return c;
}

double Logit(double p) {
    // Keeps the logit finite at p = 0 and p = 1, where it becomes about -27.6 and 27.6.
    const double q = std::clamp(p, 1e-12, 1 - 1e-12);
    return std::log(q / (1 - q));
}

// Platt's sigmoid fitted by Newton's method with a line search, on the smoothed targets of
// Platt (1999), as Lin, Lin and Weng (2007) give the algorithm.
GroupCalibration Platt(const std::vector<std::pair<double, double>>& points) {
    GroupCalibration c;
    double positives = 0;
    for (const auto& p : points) positives += p.second;
    const double negatives = static_cast<double>(points.size()) - positives;
    // Smoothed targets stay off 0 and 1, so a perfectly separated group still has a finite fit.
    // With 3 essays in the group and 1 outside, hi = 4/5 and lo = 1/3.
    const double hi = (positives + 1) / (positives + 2), lo = 1 / (negatives + 2);
    std::vector<double> f, t;
    for (const auto& p : points) {
        f.push_back(Logit(p.first));
        t.push_back(p.second > 0.5 ? hi : lo);
    }
    // The start ignores the logit and gives the smoothed base rate: with 3 in and 1 out, b =
    // log(2/4), hence p = 1/(1 + 0.5) = 4/6. Without points a and b stay 0, and the map gives 0.5
    // for every p.
    double a = 0, b = std::log((negatives + 1) / (positives + 1));
    auto objective = [&](double A, double B) {
        double sum = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const double z = f[i] * A + B;
            // Cross-entropy of t against 1 / (1 + exp(z)), written in two forms so that exp is
            // taken of a number no greater than 0 and cannot overflow.
            sum += z >= 0 ? t[i] * z + std::log1p(std::exp(-z))
                          : (t[i] - 1) * z + std::log1p(std::exp(z));
        }
        return sum;
    };
    double value = objective(a, b);
    for (int iteration = 0; iteration < 100; ++iteration) {
        // The 1e-12 on the diagonal is a small ridge against a singular matrix, as when all logits
        // are equal.
        double h11 = 1e-12, h22 = 1e-12, h21 = 0, g1 = 0, g2 = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const double z = f[i] * a + b;
            const double p = z >= 0 ? std::exp(-z) / (1 + std::exp(-z)) : 1 / (1 + std::exp(z));
            const double q = 1 - p;
            const double d2 = p * q;
            h11 += f[i] * f[i] * d2;
            h22 += d2;
            h21 += f[i] * d2;
            const double d1 = t[i] - p;
            g1 += f[i] * d1;
            g2 += d1;
        }
        if (std::abs(g1) < 1e-10 && std::abs(g2) < 1e-10) break;
        const double det = h11 * h22 - h21 * h21;
        // The Newton step: minus the inverse of the 2x2 Hessian times the gradient, written out.
        const double da = -(h22 * g1 - h21 * g2) / det, db = -(-h21 * g1 + h11 * g2) / det;
        const double slope = g1 * da + g2 * db;
        double step = 1;
        for (; step >= 1e-10; step /= 2) {
            const double next = objective(a + step * da, b + step * db);
            // A step is taken when it lowers the objective by at least a small part of what the
            // slope promises; otherwise it is halved.
            if (next < value + 1e-4 * step * slope) {
                a += step * da;
                b += step * db;
                value = next;
                break;
            }
        }
        // No step down to 1e-10 brought enough decrease, so the last accepted a and b are the
        // result.
        if (step < 1e-10) break;
    }
    c.a = a;
    c.b = b;
    return c;
}

}  // namespace

// These words go into the calibration file, and ReadCalibration compares against "platt"; changing
// one here needs the same change there.
const char* MethodName(CalibrationMethod method) {
    return method == CalibrationMethod::kPlatt ? "platt" : "isotonic";
}

CalibrationMap FitCalibration(const std::vector<ScoredEssay>& essays, int32_t groups,
                              CalibrationMethod method) {
    CalibrationMap map;
    map.method = method;
    map.groups = groups;
    for (int32_t g = 1; g <= groups; ++g) {
        std::vector<std::pair<double, double>> points;
        for (const ScoredEssay& e : essays) {
            // Each group is fitted one against the rest: an essay observed in group 3 gives target
            // 1 for group 3 and 0 for the others. Essays without an observed group or a
            // probability for g add no point. The summary is not filled in here.
            if (e.observed < 1 || static_cast<int32_t>(e.probabilities.size()) < g) continue;
            points.emplace_back(e.probabilities[g - 1], e.observed == g ? 1.0 : 0.0);
        }
        if (g == 1) map.essays = static_cast<int64_t>(points.size());
        map.perGroup.push_back(method == CalibrationMethod::kPlatt ? Platt(points)
                                                                   : Isotonic(points));
    }
    return map;
}

double MapProbability(const CalibrationMap& map, int32_t group, double p) {
    const GroupCalibration& c = map.perGroup[group - 1];
    // With a = -1 and b = 0 this returns p itself (within the clamp of Logit); a negative a makes
    // the result rise with p.
    if (map.method == CalibrationMethod::kPlatt) return 1 / (1 + std::exp(c.a * Logit(p) + c.b));
    if (c.x.empty()) return p;
    // Beyond the fitted points the end values hold, with no extrapolation. These two returns also
    // ensure that the search below finds a point on either side of p.
    if (p <= c.x.front()) return c.y.front();
    if (p >= c.x.back()) return c.y.back();
    const std::size_t i =
        static_cast<std::size_t>(std::upper_bound(c.x.begin(), c.x.end(), p) - c.x.begin());
    const double span = c.x[i] - c.x[i - 1];
    // Between the points (0.2, 0) and (0.4, 0.5), p = 0.3 gives 0 + 0.1/0.2 * 0.5 = 0.25.
    return span > 0 ? c.y[i - 1] + (p - c.x[i - 1]) / span * (c.y[i] - c.y[i - 1]) : c.y[i];
}

std::vector<double> CalibratedProbabilities(const CalibrationMap& map,
                                            const std::vector<double>& p) {
    if (static_cast<int32_t>(p.size()) != map.groups) return p;
    std::vector<double> out(p.size());
    double sum = 0;
    for (std::size_t g = 0; g < p.size(); ++g) {
        out[g] = MapProbability(map, static_cast<int32_t>(g) + 1, p[g]);
        sum += out[g];
    }
    // An isotonic map can send every group to 0; written this way, the test also catches a NaN
    // sum. Otherwise mapped values 0.2 and 0.6 become 0.25 and 0.75.
    if (!(sum > 0)) return p;
    for (double& v : out) v /= sum;
    return out;
}

ScoringRunRecord CalibratedRun(const CalibrationMap& map, const ScoringRunRecord& run) {
    ScoringRunRecord calibrated = run;
    for (ScoredEssay& e : calibrated.essays) {
        // The predicted group is kept even where the separate maps move the highest probability to
        // another group.
        if (e.predicted > 0) e.probabilities = CalibratedProbabilities(map, e.probabilities);
    }
    return calibrated;
}

std::string CalibrationPath(const std::string& folder, const std::string& shortName) {
    // Nothing is put between the two, so the folder must end in its own separator.
    return folder + shortName + ".calibration";
}

std::string CalibrationText(const CalibrationMap& map) {
    std::ostringstream s;
    // 17 significant digits bring a double back unchanged when it is read.
    s.precision(17);
    // The method line must precede the group lines, because the reader chooses by it how to take
    // their numbers. The summary has to be a single line.
    s << "tavolin calibration 1\nmethod " << MethodName(map.method) << "\ngroups " << map.groups
      << "\nessays " << map.essays << "\nsummary " << map.summary << "\n";
    for (int32_t g = 1; g <= map.groups; ++g) {
        const GroupCalibration& c = map.perGroup[g - 1];
        s << "group " << g;
        if (map.method == CalibrationMethod::kPlatt) {
            s << " " << c.a << " " << c.b;
        } else {
            for (std::size_t i = 0; i < c.x.size(); ++i) s << " " << c.x[i] << " " << c.y[i];
        }
        s << "\n";
    }
    return s.str();
}

bool ReadCalibration(const std::string& path, CalibrationMap& map, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "no calibration at " + path + " (make one with 'crossval --calibrate')";
        return false;
    }
    map = CalibrationMap{};
    std::string line, word;
    bool headed = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields >> word;
        if (word == "tavolin") {
            headed = line == "tavolin calibration 1";
        } else if (word == "method") {
            fields >> word;
            map.method = word == "platt" ? CalibrationMethod::kPlatt : CalibrationMethod::kIsotonic;
        } else if (word == "groups") {
            fields >> map.groups;
        } else if (word == "essays") {
            fields >> map.essays;
        } else if (word == "summary") {
            // "summary " is 8 characters; the rest of the line is kept with its blanks, which
            // reading by words would lose.
            map.summary = line.size() > 8 ? line.substr(8) : "";
        } else if (word == "group") {
            int32_t g = 0;
            fields >> g;
            GroupCalibration c;
            if (map.method == CalibrationMethod::kPlatt) {
                fields >> c.a >> c.b;
            } else {
                for (double x, y; fields >> x >> y;) {
                    c.x.push_back(x);
                    c.y.push_back(y);
                }
            }
            // Groups must come as 1, 2, 3 ..., since a group's place in perGroup is its number
            // less one.
            if (g != static_cast<int32_t>(map.perGroup.size()) + 1 || fields.bad()) {
                error = path + " is not a calibration (group " + std::to_string(g) + ")";
                return false;
            }
            map.perGroup.push_back(c);
        }
    }
    // The heading is compared as a whole line, so another format number is refused here, as is a
    // file that ends before its last group. On false the map may be partly filled.
    if (!headed || map.groups < 1 || static_cast<int32_t>(map.perGroup.size()) != map.groups) {
        error = path + " is not a calibration Tavolin wrote";
        return false;
    }
    return true;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/agreement.h"

#include <cmath>

namespace tav {

namespace {

// Counts enter a table through Add or AddTable; ComputeAgreement reduces the table to a few sums
// in one pass and derives the figures from them, and MeanAndSd averages such figures over several
// tables. Essays without a prediction, in column 0, are counted but enter no figure. Each division
// is guarded by a test of its denominator, and the empty table returns before the first division
// by the total.
std::string GroupText(int32_t g) {
    return "group " + std::to_string(g);
}

// Precision, recall and F1 of one group; a share whose denominator is 0 stays empty.
GroupFigures FiguresOf(const ConfusionCounts& t, int32_t g) {
    GroupFigures f;
    f.group = g;
    // Starts at 1, so essays without a prediction do not lower the recall. With 8 essays observed
    // in the group, 10 predicted and 6 correct, precision is 0.6, recall 0.75 and F1 0.9 / 1.35 =
    // 0.667.
    for (int32_t m = 1; m <= t.groups; ++m) f.count += t.cells[g][m];
    for (int32_t l = 1; l <= t.groups; ++l) f.predicted += t.cells[l][g];
    f.correct = t.cells[g][g];
    if (f.predicted > 0) f.precision = static_cast<double>(f.correct) / f.predicted;
    if (f.count > 0) f.recall = static_cast<double>(f.correct) / f.count;
    if (f.precision && f.recall) {
        const double sum = *f.precision + *f.recall;
        // Both shares are 0 when none is correct; F1 is then 0 rather than 0 / 0.
        f.f1 = sum > 0 ? 2 * *f.precision * *f.recall / sum : 0.0;
    }
    return f;
}

}  // namespace

// One row and column more than there are groups, so group numbers index the table directly. The
// size is taken from the member, which is initialised first, so a negative count gives a single
// cell.
ConfusionCounts::ConfusionCounts(int32_t groupCount)
    : groups(groupCount < 0 ? 0 : groupCount),
      cells(groups + 1, std::vector<int64_t>(groups + 1, 0)) {}

void ConfusionCounts::Add(int32_t observed, int32_t predicted, int64_t count) {
    if (observed < 1 || observed > groups || predicted < 0 || predicted > groups) return;
    cells[observed][predicted] += count;
}

void ConfusionCounts::AddTable(const ConfusionCounts& other) {
    for (int32_t l = 1; l <= other.groups; ++l) {
        // Add drops what does not fit, so groups of a larger table beyond this one's range are
        // left out.
        for (int32_t m = 0; m <= other.groups; ++m) Add(l, m, other.cells[l][m]);
    }
}

AgreementFigures ComputeAgreement(const ConfusionCounts& t) {
    AgreementFigures a;
    const int32_t n = t.groups;
    a.groups = n;
    // Row and column sums over the essays with a prediction, and the sums the figures need.
    std::vector<double> rows(n + 1, 0), cols(n + 1, 0);
    double diagonal = 0, near = 0, weightedObserved = 0;
    double sumO = 0, sumP = 0, sumOO = 0, sumPP = 0, sumOP = 0;
    for (int32_t l = 1; l <= n; ++l) {
        a.unpredicted += t.cells[l][0];
        for (int32_t m = 1; m <= n; ++m) {
            const double c = static_cast<double>(t.cells[l][m]);
            a.essays += t.cells[l][m];
            rows[l] += c;
            cols[m] += c;
            if (l == m) diagonal += c;
            if (std::abs(l - m) <= 1) near += c;
            // The weight is the squared distance: 2 essays observed in group 1 and predicted in 3
            // add 2 * 4 = 8.
            weightedObserved += c * (l - m) * (l - m);
            sumO += c * l;
            sumP += c * m;
            sumOO += c * l * l;
            sumPP += c * m * m;
            sumOP += c * l * m;
        }
    }
    for (int32_t g = 1; g <= n; ++g) a.perGroup.push_back(FiguresOf(t, g));
    if (a.unpredicted > 0) {
        a.notes.push_back(std::to_string(a.unpredicted) +
                          " essays without a predicted group are left out, as in the accuracy.");
    }
    if (a.essays == 0) {
        a.notes.push_back("No essay has a predicted group: there is nothing to compare.");
        // The groups' counts and the notes are already in place; the overall figures stay empty.
        return a;
    }
    const double total = static_cast<double>(a.essays);
    a.exact = diagonal / total;
    a.accuracy = a.exact;
    a.adjacent = near / total;

    // Chance agreement from the margins: unweighted, and weighted by squared distance. Both are
    // 0 only when every essay is observed and predicted in one and the same group.
    double chance = 0, weightedChance = 0;
    for (int32_t l = 1; l <= n; ++l) {
        chance += rows[l] * cols[l];
        for (int32_t m = 1; m <= n; ++m) {
            weightedChance += rows[l] * cols[m] * (l - m) * (l - m);
        }
    }
    // Sums of integer products, exact in a double: the comparison needs no tolerance.
    if (chance < total * total) {
        // With rows {4, 1} and {2, 3}, the row sums are 5 and 5, the column sums 6 and 4, and
        // chance is 50. Expected is then 0.5, exact 0.7 and kappa 0.2 / 0.5 = 0.4.
        const double expected = chance / (total * total);
        a.kappa = (a.exact.value() - expected) / (1 - expected);
    }
    // Brings the products of margins to the scale of the counts, as weightedObserved is. In the
    // same table that is 50 / 10 = 5 against 3 observed, so qwk is 1 - 3 / 5 = 0.4.
    weightedChance /= total;
    if (weightedChance > 0) a.qwk = 1 - weightedObserved / weightedChance;
    if (!a.kappa || !a.qwk) {
        a.notes.push_back(
            "Kappa is undefined: every essay is observed and predicted in one "
            "and the same group.");
    }

    // Variances times the squared total. The factor cancels in the correlation, whose numerator
    // carries it too.
    const double varO = total * sumOO - sumO * sumO;
    const double varP = total * sumPP - sumP * sumP;
    if (varO > 0 && varP > 0) {
        a.pearson = (total * sumOP - sumO * sumP) / std::sqrt(varO * varP);
    } else {
        // Only one side is named: when both are constant, the note speaks of the observed groups.
        a.notes.push_back(std::string("The correlation is undefined: every essay has the same ") +
                          (varO > 0 ? "predicted" : "observed") + " group.");
    }
    for (const GroupFigures& f : a.perGroup) {
        // Tested first, so that a group empty on both sides gets one note instead of two.
        if (f.count == 0 && f.predicted == 0) {
            a.notes.push_back("No essay is observed or predicted in " + GroupText(f.group) + ".");
        } else if (f.predicted == 0) {
            a.notes.push_back("No essay is predicted in " + GroupText(f.group) +
                              ": its precision and F1 are undefined.");
        } else if (f.count == 0) {
            a.notes.push_back("No essay is observed in " + GroupText(f.group) +
                              ": its recall and F1 are undefined.");
        }
    }
    return a;
}

MeanSd MeanAndSd(const std::vector<std::optional<double>>& values) {
    MeanSd r;
    double sum = 0;
    for (const auto& v : values) {
        if (!v) continue;
        sum += *v;
        ++r.present;
    }
    if (r.present == 0) return r;
    r.mean = sum / r.present;
    if (r.present < 2) return r;
    double squares = 0;
    for (const auto& v : values) {
        if (v) squares += (*v - *r.mean) * (*v - *r.mean);
    }
    // Divides by one less than the number present. For 0.6, empty and 0.8 the mean is 0.7, the
    // squares add up to 0.02 and the deviation is 0.141.
    r.sd = std::sqrt(squares / (r.present - 1));
    return r;
}

}  // namespace tav

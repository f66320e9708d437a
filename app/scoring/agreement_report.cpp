// SPDX-License-Identifier: Apache-2.0
#include "scoring/agreement_report.h"

#include <cstdio>

#include "scoring/run_report.h"
#include "text/display_text.h"
#include "text/store_numbers.h"

namespace tav {

namespace {

// Right-aligns a whole number through Field, so a count too wide for its column keeps one blank
// before it and pushes the rest of the row to the right.
std::string Count(int64_t n, std::size_t width) {
    return Field(std::to_string(n), width);
}

// Pads the label to 32 characters, so that with the indent of three the values line up. "Exact
// agreement" has 15 characters and gets 17 blanks; a label of 32 or more still gets one.
std::string Line(const std::string& label, const std::string& value) {
    return "   " + label + std::string(label.size() < 32 ? 32 - label.size() : 1, ' ') + value +
           kCrLf;
}

// Without notes the result is empty. The separating blank line appears only when at least one note
// follows it.
std::string Notes(const std::vector<std::string>& notes) {
    std::string s;
    for (const std::string& note : notes) s += "   " + note + kCrLf;
    return s.empty() ? s : kCrLf + s;
}

}  // namespace

// The format must consume exactly one double. snprintf cuts the text at 63 characters, so an
// oversized number is shortened and never overruns the buffer.
std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A text exactly as wide as its column also takes the leading blank: "1234567" in width 7 comes
// back with 8 characters. Neighbouring columns therefore never run together, at the price of a
// shifted row.
std::string Field(const std::string& text, std::size_t width) {
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// The test is for presence, not for the value: a figure of 0 prints as "0.0000", and only an empty
// one as "undefined".
std::string FigureText(const std::optional<double>& value) {
    return value ? Printed("%.4f", *value) : "undefined";
}

std::string PercentText(const std::optional<double>& fraction) {
    return fraction ? Printed("%.1f%%", 100 * *fraction) : "undefined";
}

std::string AgreementReport(const AgreementFigures& a, const std::string& heading) {
    std::string s = heading + " (" + std::to_string(a.essays) + " essays)" + kCrLf + kCrLf;
    s += Line("Quadratic weighted kappa", FigureText(a.qwk));
    s += Line("Kappa (unweighted)", FigureText(a.kappa));
    s += Line("Exact agreement", PercentText(a.exact));
    s += Line("Adjacent agreement (within 1)", PercentText(a.adjacent));
    s += Line("Correlation (Pearson)", FigureText(a.pearson));
    s += kCrLf;
    s += std::string("   Group    Essays  Predicted  Precision     Recall         F1") + kCrLf;
    for (const GroupFigures& f : a.perGroup) {
        // The widths 8, 10, 11, 11, 11 and 11 match the heading's column ends. Change the two
        // together.
        s += Count(f.group, 8) + Count(f.count, 10) + Count(f.predicted, 11) +
             Field(FigureText(f.precision), 11) + Field(FigureText(f.recall), 11) +
             Field(FigureText(f.f1), 11) + kCrLf;
    }
    return s + Notes(a.notes) + kCrLf;
}

std::string RunAgreementReport(const ScoringRunRecord& run, const std::string& source) {
    const std::string heading = "Agreement of observed and predicted groups, " + source;
    // Returns before the table is built, since without observed groups every figure would be
    // undefined.
    if (run.what == kScoreNew) {
        return heading + kCrLf + kCrLf +
               "   New essays have no observed groups: there is nothing to compare." + kCrLf +
               kCrLf;
    }
    return AgreementReport(ComputeAgreement(run.Table()), heading);
}

// Needs groups and each fold's table and figures filled in beforehand. The pooled table starts
// afresh, so a second call does not count essays twice.
void SummariseFolds(CrossValidationResult& r) {
    r.pooled = ConfusionCounts(r.groups);
    std::vector<std::optional<double>> accuracy, qwk, exact, adjacent;
    for (const FoldResult& f : r.perFold) {
        r.pooled.AddTable(f.table);
        accuracy.push_back(f.figures.accuracy);
        qwk.push_back(f.figures.qwk);
        exact.push_back(f.figures.exact);
        adjacent.push_back(f.figures.adjacent);
    }
    // Pooled figures weigh each essay equally, the means below each fold. With 8 of 10 and 1 of 2
    // essays exact, the pooled share is 9/12 = 0.75, but the mean of the folds is (0.8 + 0.5) / 2
    // = 0.65.
    r.pooledFigures = ComputeAgreement(r.pooled);
    r.accuracy = MeanAndSd(accuracy);
    r.qwk = MeanAndSd(qwk);
    r.exact = MeanAndSd(exact);
    r.adjacent = MeanAndSd(adjacent);
}

// Reads the pooled table and the means as they stand, so SummariseFolds must have run on the
// result first.
std::string CrossValidationReport(const CrossValidationResult& r) {
    std::string s = "Cross-validation, " + std::to_string(r.folds) + " folds (seed " +
                    std::to_string(r.seed) + "): " + r.summary + ";" +
                    (r.model == 1 ? " Multinomial" : " Multivariate Bernoulli") + " Model" + kCrLf +
                    kCrLf;
    s += std::string("   Fold   Trained  Held out   Accuracy        QWK      Exact   Adjacent") +
         kCrLf;
    for (const FoldResult& f : r.perFold) {
        s += Count(f.fold, 7) + Count(f.trained, 10) + Count(f.heldOut, 10) +
             Field(PercentText(f.figures.accuracy), 11) + Field(FigureText(f.figures.qwk), 11) +
             Field(PercentText(f.figures.exact), 11) + Field(PercentText(f.figures.adjacent), 11) +
             kCrLf;
    }
    // The 20 blanks bring "   Mean" to 27 characters, the combined width of the fold, trained and
    // held-out columns (7 + 10 + 10). "   SD" needs 22 for the same reason.
    s += "   Mean" + std::string(20, ' ') + Field(PercentText(r.accuracy.mean), 11) +
         Field(FigureText(r.qwk.mean), 11) + Field(PercentText(r.exact.mean), 11) +
         Field(PercentText(r.adjacent.mean), 11) + kCrLf;
    s += "   SD" + std::string(22, ' ') + Field(PercentText(r.accuracy.sd), 11) +
         Field(FigureText(r.qwk.sd), 11) + Field(PercentText(r.exact.sd), 11) +
         Field(PercentText(r.adjacent.sd), 11) + kCrLf;
    if (r.qwk.present < static_cast<int32_t>(r.perFold.size())) {
        s += std::string("   The mean and SD of QWK are over the folds where it is defined.") +
             kCrLf;
    }
    s += kCrLf;

    s += std::string("Held-out essays of all folds together") + kCrLf + kCrLf;
    for (int32_t l = 1; l <= r.groups; ++l) {
        // Column 0 carries the essays for which no group was predicted, hence groups + 1 cells in
        // a row.
        std::vector<int32_t> cells(r.groups + 1, 0);
        for (int32_t m = 0; m <= r.groups; ++m) {
            cells[m] = static_cast<int32_t>(r.pooled.cells[l][m]);
        }
        s += (l == 1 ? TableHeading(r.groups) : "") + GroupRow(1, l, cells);
    }
    s += kCrLf;
    return s + AgreementReport(r.pooledFigures, "Agreement over all folds");
}

}  // namespace tav

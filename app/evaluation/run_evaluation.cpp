// SPDX-License-Identifier: Apache-2.0
#include "evaluation/run_evaluation.h"

#include <cmath>
#include <cstdio>

#include "scoring/agreement_report.h"

namespace tav {

namespace {

// Gathers the evaluation of a scored run and writes it as fixed-width text. EvaluateRun computes
// the figures once into a RunEvaluation, and EvaluationReportText lays them out without computing
// any agreement again. Second rater, subgroups and flagged essays are optional: they are computed
// when the options ask for them, and their sections are printed when the result holds them. The
// text functions that also take a run need the one the figures came from, since flagged essays are
// stored as places in it.
const char* kCrLf = "\r\n";

std::string Padded(const std::string& text, std::size_t width) {
    // Text that fills its column or overflows it still gets one blank, so that it does not run
    // into the next column.
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// For differences, where the direction matters: 0.05 prints as "+0.0500".
std::string Signed(const std::optional<double>& v) {
    return v ? Printed("%+.4f", *v) : "undefined";
}

std::string Notes(const std::vector<std::string>& notes) {
    std::string s;
    for (const std::string& n : notes) s += "   " + n + kCrLf;
    return s;
}

std::string MetText(const Bar& b) {
    // met has three states; the outer test asks whether the answer is known at all, the inner one
    // what it is.
    return b.met ? (*b.met ? "met" : "NOT MET") : "not known";
}

}  // namespace

std::string IntervalText(const Interval& i, bool percent) {
    // One missing end makes the whole interval undefined; half an interval is not shown.
    if (!i.low || !i.high) return "undefined";
    if (percent) return "[" + PercentText(i.low) + ", " + PercentText(i.high) + "]";
    return "[" + FigureText(i.low) + ", " + FigureText(i.high) + "]";
}

std::vector<IntervalRow> IntervalRows(const RunEvaluation& e) {
    const AgreementFigures& a = e.agreement;
    const AgreementIntervals& iv = e.intervals;
    // Each row pairs a figure with the interval of the same name, and the last field says whether
    // both print as percentages. The report prints the rows in this order.
    return {{"Accuracy", a.accuracy, iv.accuracy, true},
            {"Exact agreement", a.exact, iv.exact, true},
            {"Adjacent agreement (within 1)", a.adjacent, iv.adjacent, true},
            {"Kappa (unweighted)", a.kappa, iv.kappa, false},
            {"Quadratic weighted kappa", a.qwk, iv.qwk, false},
            {"Correlation (Pearson)", a.pearson, iv.pearson, false}};
}

std::vector<std::optional<int32_t>> HumanScores(const ScoringRunRecord& run,
                                                const EssayValues* ratings) {
    std::vector<std::optional<int32_t>> human;
    for (const ScoredEssay& e : run.essays) {
        std::optional<int32_t> h;
        // The observed group takes precedence over a rating. A rating that is not a whole number
        // in 1..groups leaves the essay without a human score.
        if (e.observed > 0) {
            h = e.observed;
        } else if (ratings) {
            if (auto text = ValueOf(*ratings, e)) h = ScorePoint(*text, run.groups);
        }
        // Empty scores are pushed as well, because FlagEssays matches this list to the run's
        // essays by place.
        human.push_back(h);
    }
    return human;
}

RunEvaluation EvaluateRun(const ScoringRunRecord& run, const EvaluationOptions& o,
                          const std::string& source) {
    RunEvaluation e;
    e.source = source;
    e.groups = run.groups;
    e.agreement = ComputeAgreement(run.Table());
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const ScoredEssay& s : run.essays) {
        // Essays without an observed group have nothing to agree with and stay out of the
        // resampling.
        if (s.observed > 0) pairs.emplace_back(s.observed, s.predicted);
    }
    e.intervals = BootstrapAgreement(pairs, run.groups, o.resamples, o.seed);
    e.smd = MachineSmd(run);
    // Must come before the acceptance bars, which take these figures into account; without ratings
    // they are given a null pointer.
    if (o.ratings) e.second = CompareSecondRater(run, *o.ratings);
    e.bars = AcceptanceBars(e.agreement, e.smd, e.second ? &*e.second : nullptr);
    if (o.subgroups) e.subgroups = CompareSubgroups(run, *o.subgroups, o.minSubgroupEssays);
    e.calibration = ComputeCalibration(run);
    if (o.needsHuman) {
        // The length range is taken from the options as it stands, so the caller has to work it
        // out from the training essays beforehand. The ratings serve a second time here, as human
        // scores for essays with no observed group.
        e.needsHuman = FlagEssays(run, *o.needsHuman, o.range,
                                  HumanScores(run, o.ratings ? &*o.ratings : nullptr));
    }
    return e;
}

std::string EvaluationReportText(const RunEvaluation& e, const ScoringRunRecord& run) {
    std::string s = "Evaluation, " + e.source + kCrLf + kCrLf;
    const AgreementIntervals& iv = e.intervals;
    // The number of resamples and the seed are printed from the intervals themselves, so the line
    // tells what they were made with.
    s += "   95% intervals from " + std::to_string(iv.resamples) +
         " bootstrap resamples (percentile method, seed " + std::to_string(iv.seed) + ")" + kCrLf;
    s += "   " + Padded("Figure", 30) + Field("Value", 10) + "   95% interval" + kCrLf;
    auto row = [&](const char* name, const std::optional<double>& v, const Interval& i,
                   bool percent) {
        s += "   " + Padded(name, 30) + Field(percent ? PercentText(v) : FigureText(v), 10) +
             "   " + IntervalText(i, percent) + kCrLf;
    };
    for (const IntervalRow& r : IntervalRows(e)) row(r.name, r.value, r.interval, r.percent);
    // Printed apart from the rows above because it carries a sign and has no interval beside it.
    s += "   " + Padded("SMD (machine - human)", 30) + Field(Signed(e.smd), 10) + kCrLf;
    s += std::string(kCrLf);

    if (e.second) {
        const SecondRaterFigures& f = *e.second;
        s += "Second rater, " + f.source + ": " + std::to_string(f.doubleScored) +
             " essays scored by both humans and the machine" + kCrLf + kCrLf;
        s += "   " + Padded("Figure", 30) + Field("Human-machine", 15) + Field("Human-human", 15) +
             Field("Degradation", 15) + kCrLf;
        // The degradation arrives as finished text, so a row without one, such as kappa, can pass
        // "" and keep its columns.
        auto pair = [&](const char* name, const std::optional<double>& hm,
                        const std::optional<double>& hh, const std::string& degradation) {
            s += "   " + Padded(name, 30) + Field(FigureText(hm), 15) + Field(FigureText(hh), 15) +
                 Field(degradation, 15) + kCrLf;
        };
        pair("Quadratic weighted kappa", f.humanMachine.qwk, f.humanHuman.qwk,
             Signed(f.degradationQwk));
        pair("Correlation (Pearson)", f.humanMachine.pearson, f.humanHuman.pearson,
             Signed(f.degradationR));
        pair("Kappa (unweighted)", f.humanMachine.kappa, f.humanHuman.kappa, "");
        s += "   " + Padded("Exact agreement", 30) + Field(PercentText(f.humanMachine.exact), 15) +
             Field(PercentText(f.humanHuman.exact), 15) + kCrLf;
        s += "   " + Padded("Adjacent agreement", 30) +
             Field(PercentText(f.humanMachine.adjacent), 15) +
             Field(PercentText(f.humanHuman.adjacent), 15) + kCrLf;
        s += "   " + Padded("SMD", 30) + Field(Signed(f.smdHumanMachine), 15) +
             Field(Signed(f.smdHumanHuman), 15) + kCrLf;
        s += "   " + Padded("PRMSE (all essays)", 30) + Field(FigureText(f.prmse), 15) + kCrLf;
        // The std::string in the middle is needed for the language's sake: the literal and kCrLf
        // are both character pointers, which cannot be added to each other.
        s += "   Degradation is human-machine minus human-human; the human-human SMD uses the" +
             std::string(kCrLf) + "   pooled SD of both humans." + kCrLf;
        s += Notes(f.notes) + kCrLf;
    }

    s += std::string("Acceptance bars") + kCrLf + kCrLf;
    for (const Bar& b : e.bars) {
        // The bar's name decides its format: one containing "SMD" or "degradation" is printed with
        // a sign, any other without. Rewording a bar's name can therefore change how its value
        // looks.
        s += "   " + Padded(b.name, 42) +
             Field(b.name.find("SMD") != std::string::npos ||
                           b.name.find("degradation") != std::string::npos
                       ? Signed(b.value)
                       : FigureText(b.value),
                   10) +
             "   " + MetText(b) + kCrLf;
    }
    if (!e.second) s += std::string("   The degradation needs a second rater (--ratings).") + kCrLf;
    s += kCrLf;

    if (e.subgroups) {
        const SubgroupReport& r = *e.subgroups;
        s += "Subgroups, " + r.source + " (at least " + std::to_string(r.minEssays) +
             " essays shown)" + kCrLf + kCrLf;
        s += "   " + Padded("Subgroup", 20) + Field("Essays", 8) + Field("Accuracy", 10) +
             Field("QWK", 9) + Field("Kappa", 9) + Field("Exact", 8) + Field("Adjacent", 10) +
             Field("r", 9) + Field("SMD", 9) + kCrLf;
        // Goes through the subgroups listed in shown; what the report has to say beyond them
        // follows as notes below the table.
        for (const SubgroupFigures& g : r.shown) {
            s += "   " + Padded(g.name, 20) + Field(std::to_string(g.essays), 8) +
                 Field(PercentText(g.figures.accuracy), 10) + Field(FigureText(g.figures.qwk), 9) +
                 Field(FigureText(g.figures.kappa), 9) + Field(PercentText(g.figures.exact), 8) +
                 Field(PercentText(g.figures.adjacent), 10) +
                 Field(FigureText(g.figures.pearson), 9) + Field(Signed(g.smd), 9) + kCrLf;
        }
        s += "   The SMD of a subgroup is in units of the SD of all essays' human scores." +
             std::string(kCrLf);
        s += Notes(r.notes) + kCrLf;
    }

    const CalibrationFigures& c = e.calibration;
    s += "Calibration of the top probability (" + std::to_string(c.essays) + " essays)" + kCrLf +
         kCrLf;
    s += "   " + Padded("Brier score (all groups)", 30) + Field(FigureText(c.brier), 10) + kCrLf;
    s += "   " + Padded("Expected calibration error", 30) + Field(FigureText(c.ece), 10) + kCrLf;
    s += std::string("   Confidence     Essays  Mean confidence   Share right") + kCrLf;
    for (const ReliabilityBin& b : c.bins) {
        // One decimal is enough for the edges because EvaluateRun uses the default ten bins,
        // giving labels such as "0.1-0.2".
        s += "   " + Padded(Printed("%.1f", b.low) + "-" + Printed("%.1f", b.high), 12) +
             Field(std::to_string(b.essays), 9) +
             Field(b.confidence ? PercentText(b.confidence) : "-", 17) +
             Field(b.accuracy ? PercentText(b.accuracy) : "-", 14) + kCrLf;
    }
    s += kCrLf;
    // Last, since it adds a line for each flagged essay and can be long.
    if (e.needsHuman) s += NeedsHumanText(*e.needsHuman, run);
    return s;
}

std::string CalibratedText(const CalibrationMap& map, const ScoringRunRecord& run,
                           const ScoringRunRecord& calibrated) {
    // The map supplies just the method and the number of essays for the heading; the probabilities
    // are not mapped here, so the caller passes the run already calibrated, as CalibratedRun
    // returns it.
    std::string s = std::string("Calibrated probabilities (") + MethodName(map.method) +
                    ", fitted on " + std::to_string(map.essays) +
                    " held-out essays of a cross-validation)" + kCrLf + kCrLf;
    // Both columns come from the same function, so they differ by the probabilities alone:
    // CalibratedRun leaves observed and predicted groups as they were.
    const CalibrationFigures raw = ComputeCalibration(run), cal = ComputeCalibration(calibrated);
    s += "   " + Padded("", 30) + Field("Model", 10) + Field("Calibrated", 12) + kCrLf;
    s += "   " + Padded("Brier score (all groups)", 30) + Field(FigureText(raw.brier), 10) +
         Field(FigureText(cal.brier), 12) + kCrLf;
    s += "   " + Padded("Expected calibration error", 30) + Field(FigureText(raw.ece), 10) +
         Field(FigureText(cal.ece), 12) + kCrLf;
    s += std::string("   The scoring log and the report keep the model's own probabilities.") +
         kCrLf + kCrLf;
    return s;
}

std::string NeedsHumanText(const NeedsHumanList& list, const ScoringRunRecord& run) {
    const NeedsHumanSettings& st = list.settings;
    // The flagged essays are counted against all of the run's essays, including those without a
    // human score.
    std::string s = "Essays that need a human: " + std::to_string(list.flagged.size()) + " of " +
                    std::to_string(run.essays.size()) + kCrLf;
    auto ordinal = [](double v) {
        const long n = std::lround(v);
        // The tens digit is tested first, so 11, 12 and 13 take "th" while 1 gives "1st", 22
        // "22nd" and 99 "99th". The value is rounded before that: 2.5 becomes "3rd".
        const char* suffix = n % 100 / 10 == 1 ? "th"
                             : n % 10 == 1     ? "st"
                             : n % 10 == 2     ? "nd"
                             : n % 10 == 3     ? "rd"
                                               : "th";
        return std::to_string(n) + suffix;
    };
    auto words = [](const std::optional<double>& v) {
        // A limit is missing when there were no training essays to take it from.
        return v ? Printed("%.1f", *v) : std::string("unknown");
    };
    // The thresholds in this legend come from the settings stored in the list, so they are the
    // ones the flags were raised with, not the defaults.
    s += "   low-margin       the top probability minus the second is below " +
         Printed("%.2f", st.minMargin) + kCrLf;
    s += "   few-known-words  fewer than " + Printed("%.0f%%", 100 * st.minKnown) +
         " of its words are known to the model" + kCrLf;
    s += "   too-short        fewer words than the training essays' " + ordinal(st.lowPercentile) +
         " percentile (" + words(list.range.shortest) + ")" + kCrLf;
    s += "   too-long         more words than their " + ordinal(st.highPercentile) +
         " percentile (" + words(list.range.longest) + ")" + kCrLf;
    s += "   discrepancy      at least " + std::to_string(st.discrepancy) +
         " points from the human score" + kCrLf + kCrLf;
    // In the order of the enum's bits, as in FlagsText and in counts; a new flag has to be added
    // to all of them and to the loops that run to 5.
    static const char* const names[] = {"low-margin", "few-known-words", "too-short", "too-long",
                                        "discrepancy"};
    s += "   Essays flagged:";
    for (int f = 0; f < 5; ++f) {
        s += std::string(f == 0 ? " " : ", ") + names[f] + " " + std::to_string(list.counts[f]);
    }
    s += std::string(kCrLf) + kCrLf;
    for (const FlaggedEssay& f : list.flagged) {
        const ScoredEssay& e = run.essays[f.essay];
        const std::string known =
            e.keptWords > 0 && e.knownWords >= 0
                ? Printed("%.0f%%", 100.0 * static_cast<double>(e.knownWords) /
                                        static_cast<double>(e.keptWords))
                : std::string("-");
        // Margin is worked out again from the essay's probabilities, as the list keeps the flags
        // but not the figures behind them.
        s += "   " + Padded(FlagsText(f.flags), 34) + " margin " +
             Printed("%.3f", Margin(e.probabilities)) + "  known " + known + "  words " +
             (e.keptWords >= 0 ? std::to_string(e.keptWords) : std::string("-")) + "  " +
             (e.id.empty() ? e.file : e.id) + kCrLf;
    }
    return s + kCrLf;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "pictures/evaluation_sections.h"

#include <QChart>
#include <cstdio>

#include "pictures/reliability_chart.h"
#include "pictures/report_html.h"
#include "scoring/agreement_report.h"
#include "text/version.h"

namespace tav {

namespace {

using report_html::Cell;
using report_html::DataValue;
using report_html::Escape;
using report_html::Header;

// Turns an already computed evaluation into HTML for the run report. RunReportHtml places
// EvaluationSectionsHtml after the agreement tables, ends the page with ProvenanceHtml and adds
// EvaluationStyle to its style sheet. Each section function returns a string of its own, and parts
// of the evaluation that are absent leave their section out. Figures travel as optionals down to
// the cells, so a missing one shows as a word or a dash instead of a zero. Differences are printed
// with their sign, as +0.0300, because their direction matters.
std::string Signed(const std::optional<double>& v) {
    if (!v) return "undefined";
    char text[32];
    std::snprintf(text, sizeof text, "%+.4f", *v);
    return text;
}

// Takes the figure twice: text is what the reader sees, while v goes unrounded to DataValue for
// the opening tag. The text is inserted as it is. An empty id leaves the attribute out.
std::string ValueCell(const std::optional<double>& v, const std::string& text,
                      const std::string& id = "") {
    return "<td" + (id.empty() ? std::string() : " id=\"" + id + "\"") + DataValue(v) + ">" + text +
           "</td>";
}

// Gives nothing at all for an empty list, so callers can append the result without testing. The
// notes arrive as plain text and are escaped here.
std::string Notes(const std::vector<std::string>& notes) {
    if (notes.empty()) return "";
    std::string s = "<ul class=\"notes\">";
    for (const std::string& n : notes) s += "<li>" + Escape(n) + "</li>";
    return s + "</ul>\n";
}

// A verdict has three states: the first test asks whether there is one, the second reads it.
// Reading it before the test would be undefined when the bar could not be judged.
std::string MetCell(const Bar& b) {
    if (!b.met) return "<td class=\"unknown\">not known</td>";
    return *b.met ? "<td class=\"met\">&#10004; met</td>"
                  : "<td class=\"notmet\">&#10008; not met</td>";
}

// Fixed text, the same for each run. The limits it quotes (.70, .10 and .15) are written out here
// and not taken from the bars, so a change to the bars needs a matching change in these sentences.
std::string HowToRead() {
    return "<div class=\"howto\" id=\"how-to-read\">\n<h2>How to read these figures</h2>\n<ul>\n"
           "<li><b>QWK</b> (quadratic weighted kappa) and <b>Pearson r</b> say how closely the "
           "machine's scores follow the human ones: 1 is perfect, 0 is chance. Programs "
           "usually ask for <b>at least .70</b>.</li>\n"
           "<li><b>Degradation</b> is the machine's agreement with a human minus two humans' "
           "agreement with each other on the same essays; the machine should lose "
           "<b>less than .10</b> of QWK.</li>\n"
           "<li><b>SMD</b> (standardized mean difference) is the machine's mean score minus the "
           "human mean, in human standard deviations; <b>|SMD| &le; .15</b> means the machine "
           "is neither harsher nor more lenient than people to a degree that matters.</li>\n"
           "<li><b>PRMSE</b> says how much of the true-score variance the machine explains, "
           "once the human raters' own error is allowed for (from the double-scored "
           "essays); 1 is perfect.</li>\n"
           "<li>A <b>95% interval</b> is the range in which the figure would fall in 95 of 100 "
           "samples like this one: on few essays it is wide, and two figures whose intervals "
           "overlap may not differ.</li>\n"
           "<li><b>Brier score</b> (0 best) and <b>expected calibration error</b> (0 best) say "
           "whether a probability of 90% is right 90% of the time.</li>\n"
           "<li>Essays <b>flagged for a human</b> are those the machine should not score "
           "alone.</li>\n</ul>\n"
           "<p>Bars after Williamson, Xi &amp; Breyer (2012), <i>A framework for evaluation and "
           "use of automated scoring</i>.</p>\n</div>\n";
}

std::string BarsSection(const RunEvaluation& e) {
    std::string s =
        "<h2>Acceptance bars</h2>\n<table id=\"bars\">\n" + Header({"Bar", "Value", "Verdict"});
    int i = 0;
    for (const Bar& b : e.bars) {
        // The format is chosen from the bar's name: one that contains "SMD" or "degradation", in
        // exactly this case, is a difference and gets a sign. Renaming a bar can therefore change
        // how its value is printed.
        const bool signedValue = b.name.find("SMD") != std::string::npos ||
                                 b.name.find("degradation") != std::string::npos;
        s += "<tr><th class=\"l\">" + Escape(b.name) + "</th>" +
             ValueCell(b.value, signedValue ? Signed(b.value) : FigureText(b.value),
                       "bar-" + std::to_string(i++)) +
             MetCell(b) + "</tr>\n";
    }
    s += "</table>\n";
    // Explains why a degradation has no value when the run had no second rater, and names the
    // option that supplies one.
    if (!e.second) {
        s += "<ul class=\"notes\"><li>The degradation needs a second human rater's scores "
             "(--ratings).</li></ul>\n";
    }
    return s;
}

// States the number of resamples and the seed with the table, since a bootstrap interval depends
// on both.
std::string IntervalsSection(const RunEvaluation& e) {
    const AgreementIntervals& iv = e.intervals;
    std::string s =
        "<h2>Uncertainty: 95% intervals</h2>\n<p class=\"sub\">Percentile "
        "bootstrap over " +
        std::to_string(iv.resamples) + " resamples of the essays (seed " + std::to_string(iv.seed) +
        ").</p>\n<table id=\"intervals\">\n" + Header({"Figure", "Value", "95% interval"});
    // One flag picks the format for both the value and its interval, so the two cannot end up in
    // different units.
    auto row = [&](const char* name, const std::optional<double>& v, const Interval& i,
                   bool percent) {
        s += "<tr><th class=\"l\">" + std::string(name) + "</th>" +
             ValueCell(v, percent ? PercentText(v) : FigureText(v)) +
             Cell(IntervalText(i, percent)) + "</tr>\n";
    };
    for (const IntervalRow& r : IntervalRows(e)) row(r.name, r.value, r.interval, r.percent);
    // Written by hand because it has no interval and needs a sign; the empty cell keeps the row at
    // three columns.
    s += "<tr><th class=\"l\">SMD (machine &minus; human)</th>" + ValueCell(e.smd, Signed(e.smd)) +
         "<td></td></tr>\n";
    return s + "</table>\n";
}

// Sets the machine's agreement with a human beside that of the two humans. Only called when there
// are second scores.
std::string SecondRaterSection(const SecondRaterFigures& f) {
    std::string s = "<h2>Human&ndash;machine beside human&ndash;human</h2>\n<p class=\"sub\">" +
                    std::to_string(f.doubleScored) +
                    " essays scored by both humans and the machine; second scores from " +
                    Escape(f.source) + ".</p>\n<table id=\"second-rater\">\n" +
                    Header({"Figure", "Human&ndash;machine", "Human&ndash;human", "Degradation"});
    // The degradation arrives as finished text, so the rows that have none can pass an empty
    // string and leave the cell blank. If human and machine reach a kappa of .72 and the two
    // humans .78, the cell reads -0.0600.
    auto row = [&](const char* name, const std::optional<double>& hm,
                   const std::optional<double>& hh, const std::string& degradation, bool percent) {
        s += "<tr><th class=\"l\">" + std::string(name) + "</th>" +
             ValueCell(hm, percent ? PercentText(hm) : FigureText(hm)) +
             ValueCell(hh, percent ? PercentText(hh) : FigureText(hh)) + Cell(degradation) +
             "</tr>\n";
    };
    row("Quadratic weighted kappa", f.humanMachine.qwk, f.humanHuman.qwk, Signed(f.degradationQwk),
        false);
    row("Correlation (Pearson)", f.humanMachine.pearson, f.humanHuman.pearson,
        Signed(f.degradationR), false);
    row("Kappa (unweighted)", f.humanMachine.kappa, f.humanHuman.kappa, "", false);
    row("Exact agreement", f.humanMachine.exact, f.humanHuman.exact, "", true);
    row("Adjacent agreement", f.humanMachine.adjacent, f.humanHuman.adjacent, "", true);
    s += "<tr><th class=\"l\">SMD</th>" + ValueCell(f.smdHumanMachine, Signed(f.smdHumanMachine)) +
         ValueCell(f.smdHumanHuman, Signed(f.smdHumanHuman)) + "<td></td></tr>\n";
    // Its label sets it apart from the rows above: it covers all essays, not only those scored
    // twice, and has no human–human counterpart to show.
    s += "<tr><th class=\"l\">PRMSE (all essays)</th>" +
         ValueCell(f.prmse, FigureText(f.prmse), "prmse") + "<td></td><td></td></tr>\n";
    s += "</table>\n<ul class=\"notes\"><li>Degradation is human&ndash;machine minus "
         "human&ndash;human. The human&ndash;human SMD uses the pooled SD of both "
         "humans.</li></ul>\n";
    return s + Notes(f.notes);
}

// Takes the subgroups in r.shown as they stand, with no filtering of its own; the minimum size is
// only quoted in the text. Subgroup names are data and are escaped.
std::string SubgroupSection(const SubgroupReport& r) {
    std::string s =
        "<h2>Subgroups</h2>\n<p class=\"sub\">From " + Escape(r.source) +
        "; subgroups of at least " + std::to_string(r.minEssays) +
        " essays. The SMD is in units of the SD of all essays' human "
        "scores.</p>\n<table id=\"subgroups\">\n" +
        Header({"Subgroup", "Essays", "Accuracy", "QWK", "Kappa", "Exact", "Adjacent", "r", "SMD"});
    // The nine cells must follow the order of the header's nine names.
    for (const SubgroupFigures& g : r.shown) {
        const AgreementFigures& a = g.figures;
        s += "<tr><th class=\"l\">" + Escape(g.name) + "</th>" + Cell(std::to_string(g.essays)) +
             ValueCell(a.accuracy, PercentText(a.accuracy)) + ValueCell(a.qwk, FigureText(a.qwk)) +
             ValueCell(a.kappa, FigureText(a.kappa)) + ValueCell(a.exact, PercentText(a.exact)) +
             ValueCell(a.adjacent, PercentText(a.adjacent)) +
             ValueCell(a.pearson, FigureText(a.pearson)) + ValueCell(g.smd, Signed(g.smd)) +
             "</tr>\n";
    }
    return s + "</table>\n" + Notes(r.notes);
}

// Makes a two-column grid with the figures and the table of bins on the left and the diagram on
// the right. The div tags opened here are closed further down, so the pieces must stay in this
// order.
std::string CalibrationSection(const CalibrationFigures& c) {
    std::string s =
        "<h2>Calibration</h2>\n<div class=\"grid\">\n<div>\n<table id=\"calibration\">\n";
    s += "<tr><th class=\"l\">Brier score (all groups)</th>" +
         ValueCell(c.brier, FigureText(c.brier), "brier") + "</tr>\n";
    s += "<tr><th class=\"l\">Expected calibration error</th>" +
         ValueCell(c.ece, FigureText(c.ece), "ece") + "</tr>\n</table>\n";
    s += "<table id=\"reliability\">\n" +
         Header({"Top probability", "Essays", "Mean confidence", "Share right"});
    for (const ReliabilityBin& b : c.bins) {
        char range[32];
        // The text holds an HTML entity, so it must not be escaped afterwards. Edges of 0.9 and
        // 1.0 read as 0.9–1.0; one decimal is enough only while the bins' edges lie on tenths.
        std::snprintf(range, sizeof range, "%.1f&ndash;%.1f", b.low, b.high);
        s += "<tr><th class=\"l\">" + std::string(range) + "</th>" +
             Cell(std::to_string(b.essays)) +
             Cell(b.confidence ? PercentText(b.confidence) : "&ndash;") +
             Cell(b.accuracy ? PercentText(b.accuracy) : "&ndash;") + "</tr>\n";
    }
    s += "</table>\n</div>\n<div>\n";
    NamedChart chart{"Reliability diagram", "reliability", ReliabilityChart(c)};
    // Calls the shared Figure by its full name; unlike the one for the main report's charts it
    // takes neither a size nor a source line.
    return s + report_html::Figure(chart) + "</div>\n</div>\n";
}

// First a table of the flags with their rules and counts, then one row for each flagged essay. The
// list refers to essays by index, so run must be the one it was made from, with its order
// unchanged.
std::string NeedsHumanSection(const NeedsHumanList& list, const ScoringRunRecord& run) {
    const NeedsHumanSettings& st = list.settings;
    std::string s = "<h2>Essays that need a human (" + std::to_string(list.flagged.size()) +
                    " of " + std::to_string(run.essays.size()) + ")</h2>\n";
    char text[160];
    // These names, the rules below and list.counts share one order, 0 to 4; a change to one must
    // be made in all three.
    const char* names[] = {"Low margin", "Few known words", "Too short", "Too long", "Discrepancy"};
    std::string rules[5];
    // One buffer serves all the rules, so each text is copied into its string before the next is
    // written. The buffer's size limits a rule to 159 characters.
    std::snprintf(text, sizeof text, "top probability minus the second below %.2f", st.minMargin);
    rules[0] = text;
    // The setting is a fraction: 0.8 is shown as 80%. The doubled percent sign prints a single
    // one.
    std::snprintf(text, sizeof text, "under %.0f%% of its words known to the model",
                  100 * st.minKnown);
    rules[1] = text;
    // value_or(0) only gives snprintf a number to print; when there is no range the sentence is
    // thrown away by the next statement. The ending makes 1 read "1st" and other percentiles such
    // as 5 "5th".
    std::snprintf(
        text, sizeof text, "fewer words than %.1f (the training essays' %.0f%s percentile)",
        list.range.shortest.value_or(0), st.lowPercentile, st.lowPercentile == 1 ? "st" : "th");
    rules[2] = list.range.shortest ? text : "no training essays to compare with";
    std::snprintf(text, sizeof text, "more words than %.1f (their %.0fth percentile)",
                  list.range.longest.value_or(0), st.highPercentile);
    rules[3] = list.range.longest ? text : "no training essays to compare with";
    std::snprintf(text, sizeof text, "machine at least %d points from the human score",
                  st.discrepancy);
    rules[4] = text;
    s += "<table id=\"needs-human\">\n<tr><th class=\"l\">Flag</th><th class=\"l\">Raised "
         "when</th><th>Essays</th></tr>\n";
    for (int f = 0; f < 5; ++f) {
        s += "<tr><th class=\"l\">" + std::string(names[f]) + "</th>" + Cell(rules[f], "l") +
             "<td id=\"flag-" + std::to_string(f) + "\">" + std::to_string(list.counts[f]) +
             "</td></tr>\n";
    }
    // Wraps only the heading and the flags table, so these stay on one printed page while the list
    // of essays added afterwards may break across pages.
    s = "<section class=\"keep\">\n" + s + "</table>\n</section>\n";
    if (list.flagged.empty()) return s;
    s += "<table id=\"flagged\">\n<tr><th class=\"l\">Essay</th><th class=\"l\">Flags</th>"
         "<th>Observed</th><th>Predicted</th><th>Margin</th><th>Known words</th><th>Words</th>"
         "</tr>\n";
    for (const FlaggedEssay& f : list.flagged) {
        // Reads the essay straight from the run without a range check, relying on the index being
        // valid for this run.
        const ScoredEssay& e = run.essays[f.essay];
        std::snprintf(text, sizeof text, "%.3f", Margin(e.probabilities));
        std::string known = "&ndash;";
        // A dash stands for unknown counts, which are negative, and for an essay with no kept
        // words, where the division would fail. With 150 known of 200 kept words, 0.75 is
        // formatted.
        if (e.keptWords > 0 && e.knownWords >= 0) {
            known = PercentText(static_cast<double>(e.knownWords) / e.keptWords);
        }
        // The essay's id is preferred, and its file name stands in when the id is empty.
        s += "<tr>" + Cell(Escape(e.id.empty() ? e.file : e.id), "l") +
             Cell(Escape(FlagsText(f.flags)), "l") +
             Cell(e.observed ? std::to_string(e.observed) : "&ndash;") +
             Cell(e.predicted ? std::to_string(e.predicted) : "none") + Cell(text) + Cell(known) +
             Cell(e.keptWords >= 0 ? std::to_string(e.keptWords) : "&ndash;") + "</tr>\n";
    }
    return s + "</table>\n";
}

}  // namespace

// Returns a string literal, which lives as long as the program and must not be freed. The print
// rule exempts the table with the id "flagged", so renaming that id would ask the browser to hold
// the whole list on one page.
const char* EvaluationStyle() {
    return R"(
.howto{border:2px solid #7a9cc6;border-radius:6px;background:#f2f6fb;padding:4px 16px;margin:18px 0}
.howto h2{border:none;margin-top:8px}
.howto ul{font-size:13px;margin:4px 0;padding-left:20px}
.howto p{font-size:12px;color:#3d4550}
td.met{color:#14602f;font-weight:bold;text-align:left}
td.notmet{color:#a11d16;font-weight:bold;text-align:left}
td.unknown{color:#58606b;text-align:left}
td.l{text-align:left}
#flagged td.l{white-space:nowrap}
section.keep{break-inside:avoid}
@media print{.howto,figure,table:not(#flagged){break-inside:avoid}h2{break-after:avoid}}
)";
}

// The reading guide comes first and the essays for a human last. Second rater, subgroups and
// flagged essays appear only if the evaluation has them; bars, intervals and calibration are there
// each time.
std::string EvaluationSectionsHtml(const EvaluationPage& page, const ScoringRunRecord& run) {
    const RunEvaluation& e = page.evaluation;
    // Each section stays on one printed page; only the list of flagged essays may run on.
    const auto keep = [](const std::string& section) {
        return "<section class=\"keep\">\n" + section + "</section>\n";
    };
    std::string s = HowToRead() + keep(BarsSection(e)) + keep(IntervalsSection(e));
    if (e.second) s += keep(SecondRaterSection(*e.second));
    if (e.subgroups) s += keep(SubgroupSection(*e.subgroups));
    s += keep(CalibrationSection(e.calibration));
    if (e.needsHuman) s += NeedsHumanSection(*e.needsHuman, run);
    return s;
}

// Records what the report was made from: project, program version, options and training set.
// projectName must be plain text, as it is escaped here.
std::string ProvenanceHtml(const EvaluationPage& page, const ScoringRunRecord& run,
                           const std::string& projectName) {
    std::string s = "<h2>About this report</h2>\n<table id=\"provenance\">\n";
    // The value is inserted as HTML because the digest row brings its own code tags; the other
    // free texts are escaped at the call.
    auto row = [&](const std::string& name, const std::string& value) {
        s += "<tr><th class=\"l\">" + name + "</th><td class=\"l\">" + value + "</td></tr>\n";
    };
    row("Project", Escape(projectName));
    row("Program", "Tavolin " + Escape(ProgramVersion()));
    row("Scoring options", Escape(run.summary));
    row("Evaluation options", Escape(page.options));
    int64_t observed = 0;
    // A human score of 0 means that there is none, so only positive ones count. The row can read
    // "200 (180 with a human score)".
    for (const ScoredEssay& e : run.essays) observed += e.observed > 0 ? 1 : 0;
    row("Essays scored", std::to_string(run.essays.size()) + " (" + std::to_string(observed) +
                             " with a human score)");
    // Without training data both rows are left out. Unreadable files are mentioned only when there
    // are some, as in "200 (and 3 whose files are gone)".
    if (page.training) {
        row("Training essays",
            std::to_string(page.training->essays) +
                (page.training->unreadable ? " (and " + std::to_string(page.training->unreadable) +
                                                 " whose files are gone)"
                                           : std::string()));
        row("Training set digest", "<code>" + page.training->digest +
                                       "</code> (SHA-256 of each trained essay's group, "
                                       "file and bytes)");
    }
    return s + "</table>\n";
}

}  // namespace tav

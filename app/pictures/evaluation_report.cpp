// SPDX-License-Identifier: Apache-2.0
#include "pictures/evaluation_report.h"

#include <QChartView>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <utility>

#include "commands/cross_validation.h"
#include "pictures/chart_pictures.h"
#include "pictures/learning_curve_chart.h"
#include "pictures/report_html.h"
#include "pictures/run_charts.h"
#include "project/text_rules_choice.h"

namespace tav {

namespace {

// Builds whole HTML pages as strings for three kinds of result: a scoring run, a cross-validation
// and a learning curve. DescribeProject gathers the project's facts into a ReportProject, which
// the page functions take beside their result. They append headings, tables and charts to one body
// string, and Page wraps that body with the style sheet below. Names and notes are escaped before
// they reach the row and cell helpers, which pass on finished HTML. Drawing a chart uses it up:
// Figure moves it out of its NamedChart, so the order in which charts are drawn matters.
constexpr char kStyle[] = R"(
body{font-family:"DejaVu Sans",Verdana,Arial,sans-serif;margin:20px 28px;color:#1d232b;background:#fff}
h1{font-size:22px;margin:0 0 2px}
h2{font-size:16px;margin:22px 0 8px;padding-bottom:3px;border-bottom:1px solid #c8ced6}
p.sub{color:#58606b;margin:0 0 12px;font-size:13px}
.tiles{display:flex;gap:10px;flex-wrap:wrap;margin:8px 0 4px}
.tile{border:1px solid #c9d3df;border-radius:6px;padding:6px 14px;min-width:110px;background:#f4f7fb}
.tile .v{font-size:24px;font-weight:bold}
.tile .k{font-size:12px;color:#58606b}
.grid{display:grid;grid-template-columns:minmax(320px,1fr) minmax(480px,1.25fr);gap:22px;align-items:start}
.charts{display:grid;grid-template-columns:repeat(auto-fit,minmax(560px,1fr));gap:18px}
@media (max-width:1000px){.grid{grid-template-columns:1fr}}
table{border-collapse:collapse;font-size:13px;margin:0 0 10px}
th,td{border:1px solid #cfd5dc;padding:3px 8px;text-align:right}
th{background:#e9eef5}
.l{text-align:left}
td.right{background:#d7e6f5;font-weight:bold}
figure{margin:0;border:1px solid #e1e5ea;border-radius:6px;padding:4px}
figure svg{width:100%;max-width:760px;height:auto;display:block}
figcaption{font-size:12px;color:#58606b;padding:2px 4px}
ul.notes{font-size:12px;color:#58606b;margin:4px 0}
.keep{break-inside:avoid;page-break-inside:avoid}
@page{size:A4;margin:14mm 12mm}
@media print{
body{margin:0;font-size:10pt}
.grid,.charts{display:block}
.tiles{gap:6px}
h1,h2{break-after:avoid;page-break-after:avoid}
figure,tr,.tile{break-inside:avoid;page-break-inside:avoid}
figure{margin:0 0 8px}
figure svg{max-width:100%}
}
)";

using report_html::Cell;
using report_html::DataValue;
using report_html::Escape;
using report_html::Header;

// snprintf does the rounding: Fixed(66.666, 1) gives "66.7". A result longer than 63 characters is
// cut to fit the buffer rather than written past it.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// ReportProject keeps its counts as doubles; with no decimals 1204.0 prints as "1204".
std::string Whole(double value) {
    return Fixed(value, 0);
}

// Shows the formatted text and hands the unrounded value to DataValue for the opening tag. The
// label and the text go in unescaped, so callers must pass finished HTML.
std::string Tile(const std::string& id, const std::string& label,
                 const std::optional<double>& value, const std::string& text) {
    return "<div class=\"tile\"><div class=\"v\" id=\"" + id + "\"" + DataValue(value) + ">" +
           text + "</div><div class=\"k\">" + label + "</div></div>\n";
}

// Tells a missing deviation by its text, the word "undefined", so that word must stay the one the
// figure formatters return. With a mean but no deviation the tile shows the mean alone, and when
// both are undefined the word appears once.
std::string WithSd(const std::string& mean, const std::string& sd) {
    return sd == "undefined" ? mean : mean + " ± " + sd;
}

// The title is plain text and is escaped here, while the body must be HTML already. Callers
// therefore escape the project name for a heading but pass it raw for the title; escaping it twice
// would show "&amp;" to the reader. moreStyle follows kStyle, so its rules win over earlier ones
// of equal specificity.
std::string Page(const std::string& title, const std::string& body,
                 const std::string& moreStyle = "") {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           Escape(title) + "</title>\n<style>" + kStyle + moreStyle +
           "</style>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}

// Local time to the minute, taken at each call, so two reports on the same run can differ in this
// text alone. localtime_r fills the tm given to it instead of the static one that localtime shares
// between callers.
std::string MadeLine() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    return std::string("Made by Tavolin on ") + when;
}

// Shared by all three pages; options is the summary line of the result being reported, in plain
// text. Rows for text rules and vocabulary appear only when there is something to say.
std::string ProjectSection(const ReportProject& p, const std::string& options) {
    std::string s = "<h2>Project</h2>\n<table id=\"project\">\n";
    // Both arguments are inserted as HTML, so free text is escaped at the call, and numbers and
    // fixed words are not.
    const auto row = [&s](const std::string& name, const std::string& value) {
        s += "<tr><th class=\"l\">" + name + "</th><td class=\"l\">" + value + "</td></tr>\n";
    };
    row("Project file", Escape(p.file));
    row("Score groups", std::to_string(p.groups));
    if (!p.textRules.empty()) row("Text rules", Escape(p.textRules));
    std::string essays, priors;
    double total = 0;
    // One pass builds both lists. With 120 and 80 essays in two groups, essays becomes "group 1:
    // 120, group 2: 80" and the row reads "200 (group 1: 120, group 2: 80)". Groups are stored
    // from 0 and shown from 1.
    for (int32_t g = 0; g < p.groups; ++g) {
        // The list may be shorter than the number of groups, or empty when the training folders
        // could not be listed; a missing entry counts as 0.
        const double n = g < static_cast<int32_t>(p.essays.size()) ? p.essays[g] : 0;
        total += n;
        essays += (g ? ", " : "") + std::string("group ") + std::to_string(g + 1) + ": " + Whole(n);
        if (g < static_cast<int32_t>(p.priors.size())) {
            priors += (g ? ", " : "") + Fixed(p.priors[g], 3);
        }
    }
    row(p.essaysHeading, Whole(total) + " (" + essays + ")");
    // Without the database the vocabulary numbers are just their initial zeros, so the row is left
    // out instead of showing them as counts.
    if (p.vocabularyKnown) {
        row("Vocabulary", Whole(p.vocabulary[0]) + " words, " + Whole(p.vocabulary[1]) +
                              " word pairs, " + Whole(p.vocabulary[2]) + " arguments");
    }
    row("Priors", priors);
    row("Thresholds", "common " + Whole(p.common) + "/k, rare " + Whole(p.rare) +
                          "/k, information gain " + Fixed(p.lowinfo, 2));
    row("Scoring", Escape(options));
    return s + "</table>\n";
}

// Observed groups down, predicted across; a column for essays without a prediction when there
// are any, and each row's count and share of right predictions.
std::string ConfusionTable(const ConfusionCounts& t) {
    bool unpredicted = false;
    // Column 0 of a row holds the essays left without a prediction, while groups run from 1 in
    // both directions. All rows are looked at first because the header must know whether the extra
    // column exists.
    for (int32_t l = 1; l <= t.groups; ++l) unpredicted |= t.cells[l][0] > 0;
    std::vector<std::string> names = {"Observed \\ predicted"};
    for (int32_t m = 1; m <= t.groups; ++m) names.push_back(std::to_string(m));
    if (unpredicted) names.push_back("none");
    names.push_back("Essays");
    names.push_back("Right");
    std::string s = "<table id=\"confusion\">\n" + Header(names);
    for (int32_t l = 1; l <= t.groups; ++l) {
        int64_t row = 0;
        // Starts at column 0, so essays without a prediction count in the row's total and lower
        // its share of right ones. A row for group 2 with cells 1, 2, 7, 0 has 10 essays and a
        // share of 0.7.
        for (int32_t m = 0; m <= t.groups; ++m) row += t.cells[l][m];
        s += "<tr><th class=\"l\">" + std::to_string(l) + "</th>";
        for (int32_t m = 1; m <= t.groups; ++m) {
            // The diagonal, where observed and predicted agree, gets the class that the style
            // sheet shades.
            s += Cell(std::to_string(t.cells[l][m]), l == m ? "right" : "");
        }
        // Must stand between the group columns and the total, where the header put "none".
        if (unpredicted) s += Cell(std::to_string(t.cells[l][0]));
        s += Cell(std::to_string(row));
        // A group with no observed essays has no share of right predictions; testing the total
        // first also avoids dividing by zero.
        s += Cell(row ? PercentText(static_cast<double>(t.cells[l][l]) / row) : "undefined");
        s += "</tr>\n";
    }
    return s + "</table>\n";
}

// Used for a run and for the pooled folds of a cross-validation. Shares are printed by PercentText
// and coefficients by FigureText, while each cell also passes its raw value to DataValue.
std::string AgreementTable(const AgreementFigures& a) {
    std::string s = "<table id=\"agreement\">\n";
    const auto row = [&s](const std::string& name, const std::string& id,
                          const std::optional<double>& value, const std::string& text) {
        s += "<tr><th class=\"l\">" + name + "</th><td id=\"" + id + "\"" + DataValue(value) + ">" +
             text + "</td></tr>\n";
    };
    row("Accuracy", "table-accuracy", a.accuracy, PercentText(a.accuracy));
    row("Quadratic weighted kappa", "table-qwk", a.qwk, FigureText(a.qwk));
    row("Kappa (unweighted)", "kappa", a.kappa, FigureText(a.kappa));
    row("Exact agreement", "exact", a.exact, PercentText(a.exact));
    row("Adjacent agreement (within 1)", "adjacent", a.adjacent, PercentText(a.adjacent));
    row("Correlation (Pearson)", "pearson", a.pearson, FigureText(a.pearson));
    s += "</table>\n";
    // An empty list would leave an empty bullet block on the page, so it is skipped. The notes are
    // plain text and are escaped one by one.
    if (!a.notes.empty()) {
        s += "<ul class=\"notes\">";
        for (const std::string& note : a.notes) s += "<li>" + Escape(note) + "</li>";
        s += "</ul>\n";
    }
    return s;
}

// One row for each entry of perGroup, in that order. The six cells of a row must keep the order of
// the header's names.
std::string GroupTable(const AgreementFigures& a) {
    std::string s = "<table id=\"groups\">\n" +
                    Header({"Group", "Essays", "Predicted", "Precision", "Recall", "F1"});
    for (const GroupFigures& f : a.perGroup) {
        s += "<tr><th class=\"l\">" + std::to_string(f.group) + "</th>" +
             Cell(std::to_string(f.count)) + Cell(std::to_string(f.predicted)) +
             Cell(FigureText(f.precision)) + Cell(FigureText(f.recall)) + Cell(FigureText(f.f1)) +
             "</tr>\n";
    }
    return s + "</table>\n";
}

// The report shows the first chart beside the tables (at 520 pixels or more), the others at up
// to 760 pixels, and prints them across an A4 page (186 mm): drawn at these sizes with texts
// of these sizes, no text is smaller than 10 px on the screen or 8 pt on paper.
constexpr QSize kBesideTablesSize{640, 440};
constexpr QSize kChartsSize{880, 540};
constexpr qreal kReportTextPoints = 14;

// The chart as inline SVG, naming the project and run it shows; the generator's XML
// declaration has no place inside HTML.
std::string Figure(NamedChart& c, const std::string& source, QSize size) {
    // Read before SetChartSource adds its second line to the title, so that the SVG gets the plain
    // title.
    const QString caption = c.chart->title();
    // Beside the tables the chart shows smaller: its texts are a point smaller too, which
    // its narrower drawing more than makes up for.
    SetChartTextSize(*c.chart, size == kChartsSize ? kReportTextPoints : kReportTextPoints - 1);
    // The source is plain text for the chart, not HTML, which is why callers build it from the
    // unescaped project name.
    SetChartSource(*c.chart, QString::fromStdString(source));
    // The view takes ownership and c.chart is null afterwards, so a NamedChart can be drawn only
    // once. Whatever is needed from the chart must be read or set before this.
    auto view = ChartViewAt(std::move(c.chart), size);
    std::string svg = ChartSvg(*view, caption).toStdString();
    // rfind with position 0 tests only the start of the string. The declaration is removed up to
    // and including its line break; if there were no line break, npos + 1 wraps to 0 and nothing
    // is erased.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    return "<figure id=\"chart-" + c.file.toStdString() + "\">\n" + svg + "<figcaption>" +
           Escape(c.name.toStdString()) + "</figcaption>\n</figure>\n";
}

// A heading and what follows it, never parted by a page break.
std::string Kept(const std::string& html) {
    return "<div class=\"keep\">\n" + html + "</div>\n";
}

// Points at an essay inside the caller's run or result and does not own it, so that data must stay
// alive and unmoved until the section has been written.
struct Misclassified {
    int32_t fold = 0;  // 0 outside a cross-validation
    const ScoredEssay* essay = nullptr;
};

// Takes essays already picked out by the caller and shows them in the given order. It is not
// wrapped in Kept, so a long list can run over several printed pages, while the print style keeps
// each row whole.
std::string MisclassifiedSection(const std::vector<Misclassified>& list, int32_t groups,
                                 bool folds) {
    std::string s = "<h2>Misclassified essays (" + std::to_string(list.size()) + ")</h2>\n";
    // The heading with its count of 0 stays, followed by a sentence in place of a table.
    if (list.empty()) return s + "<p class=\"sub\">Every essay was predicted right.</p>\n";
    std::vector<std::string> names = {"File"};
    // The fold column is added here and again in each row below; both must test the same flag or
    // the cells shift against their headings.
    if (folds) names.push_back("Fold");
    names.push_back("Observed");
    names.push_back("Predicted");
    for (int32_t g = 1; g <= groups; ++g) names.push_back("p(" + std::to_string(g) + ") %");
    s += "<table id=\"misclassified\">\n" + Header(names);
    for (const Misclassified& m : list) {
        const ScoredEssay& e = *m.essay;
        s += "<tr>" + Cell(Escape(e.file), "l");
        if (folds) s += Cell(std::to_string(m.fold));
        s += Cell(std::to_string(e.observed)) +
             Cell(e.predicted ? std::to_string(e.predicted) : "none");
        for (int32_t g = 1; g <= groups; ++g) {
            // Group g has its probability at g - 1. An essay with fewer probabilities than groups
            // shows 0.00 for the rest, so each row has the same number of cells.
            const double p =
                g <= static_cast<int32_t>(e.probabilities.size()) ? e.probabilities[g - 1] : 0.0;
            // The class "right" only shades the cell here: it marks the predicted group, which in
            // this table is the wrong one. A probability of 0.8731 prints as 87.31.
            s += Cell(Fixed(100 * p, 2), g == e.predicted ? "right" : "");
        }
        s += "</tr>\n";
    }
    return s + "</table>\n";
}

// Takes the vector by value because drawing empties its charts; callers move theirs in. skip
// passes over the leading charts already drawn elsewhere, whose pointers are null by then.
std::string ChartsSection(std::vector<NamedChart> charts, std::size_t skip,
                          const std::string& source) {
    std::string s = "<h2>Charts</h2>\n<div class=\"charts\">\n";
    for (std::size_t i = skip; i < charts.size(); ++i) s += Figure(charts[i], source, kChartsSize);
    return s + "</div>\n";
}

// Only 1 selects the multinomial name; any other number gives the Bernoulli one.
std::string ModelName(int32_t model) {
    return model == 1 ? "Multinomial" : "Multivariate Bernoulli";
}

}  // namespace

// Collects what the project table needs. The essay counts come from the database statistics when
// these were read without failure, otherwise from the training folders, and the heading says
// which. statistics may be null.
ReportProject DescribeProject(const ProjectInfo& project, const std::string& projectFile,
                              const DatabaseStatistics* statistics) {
    ReportProject p;
    p.file = projectFile;
    p.name = project.sname;
    p.groups = project.incats;
    for (int32_t g = 1; g <= project.incats; ++g) {
        // The project's priors are read from index 1, so the vector needs one element more than
        // there are groups. They are moved to start at 0: for three groups, elements 1, 2 and 3
        // become 0, 1 and 2. A missing one becomes 0.
        p.priors.push_back(g < static_cast<int32_t>(project.priors.size()) ? project.priors[g]
                                                                           : 0.0);
    }
    p.common = project.common;
    p.rare = project.rare;
    p.lowinfo = project.lowinfo;
    // Drops the first twelve characters of the line, as the table row has its own heading. The
    // count is tied to the wording of TextRulesLine, and substr would throw on a line shorter than
    // that.
    if (!project.text.Designed()) p.textRules = TextRulesLine(project.text).substr(12);
    // Statistics that carry a failure text are treated like none at all.
    if (statistics && statistics->failure.empty()) {
        p.essaysHeading = "Trained essays";
        // Reads at most five entries of filesRead, even if the project has more groups;
        // ProjectSection shows 0 for a group without an entry.
        for (int32_t g = 0; g < project.incats && g < 5; ++g) {
            p.essays.push_back(statistics->filesRead[g]);
        }
        p.vocabularyKnown = true;
        for (int k = 0; k < 3; ++k) p.vocabulary[k] = statistics->tables[0].total[k].rows;
        return p;
    }
    // The project's database stays closed: the training folders tell how many essays there are.
    p.essaysHeading = "Training essays";
    std::vector<std::vector<std::string>> essays;
    std::string error;
    // When the folders cannot be listed, essays stays empty and the report is still made, with 0
    // for each group.
    if (ListTrainingEssays(essays, error)) {
        for (const auto& group : essays) p.essays.push_back(static_cast<double>(group.size()));
    }
    return p;
}

// Puts the page together in reading order: headline tiles, tables beside the heat map, the
// evaluation if there is one, the project, the other charts, then the wrong predictions. A null
// evaluation leaves out its sections, its provenance table and its extra style.
std::string RunReportHtml(const ReportProject& project, const ScoringRunRecord& run,
                          const EvaluationPage* evaluation) {
    // The counts are worked out once, so the tiles and all the tables rest on the same table.
    const ConfusionCounts table = run.Table();
    const AgreementFigures a = ComputeAgreement(table);
    const std::string essays = std::string(EssaysText(run.what)) + " essays";
    std::string body = "<h1>Evaluation of " + Escape(project.name) + ": " + essays + "</h1>\n";
    body += "<p class=\"sub\">" + std::to_string(run.essays.size()) + " essays scored; " +
            ModelName(run.options.Model) + " model. " + MadeLine() + ".</p>\n";
    body += "<div class=\"tiles\">\n" +
            Tile("accuracy", "Accuracy", a.accuracy, PercentText(a.accuracy)) +
            Tile("qwk", "Quadratic weighted kappa", a.qwk, FigureText(a.qwk)) +
            Tile("exact", "Exact agreement", a.exact, PercentText(a.exact)) +
            Tile("adjacent", "Adjacent agreement", a.adjacent, PercentText(a.adjacent)) +
            "</div>\n";

    const std::string source = "Project " + project.name + " - " + essays + ", " +
                               std::to_string(run.essays.size()) + " scored";
    // At least one chart is needed, as the first is taken with front(). It is drawn beside the
    // tables, and the rest follow under "Charts".
    std::vector<NamedChart> charts = RunCharts(run);
    body += "<div class=\"grid\">\n<div>\n" +
            Kept("<h2>Observed × predicted groups</h2>\n" + ConfusionTable(table)) +
            Kept("<h2>Agreement</h2>\n" + AgreementTable(a)) +
            Kept("<h2>Per group</h2>\n" + GroupTable(a)) + "</div>\n<div>\n" +
            Kept("<h2>Heat map</h2>\n" + Figure(charts.front(), source, kBesideTablesSize)) +
            "</div>\n</div>\n";
    if (evaluation) body += EvaluationSectionsHtml(*evaluation, run);
    body += Kept(ProjectSection(project, run.summary));
    // Must come after the grid above: its first chart has been used up there, and the 1 passes
    // over it.
    body += ChartsSection(std::move(charts), 1, source);

    std::vector<Misclassified> wrong;
    // An essay without a prediction has 0 there, differs from its observed group and so is listed
    // as well. The list holds pointers into run.essays, which does not change during the call.
    for (const ScoredEssay& e : run.essays) {
        if (e.predicted != e.observed) wrong.push_back({0, &e});
    }
    body += MisclassifiedSection(wrong, run.groups, false);
    if (evaluation) body += ProvenanceHtml(*evaluation, run, project.name);
    return Page("Tavolin evaluation: " + project.name + ", " + essays, body,
                evaluation ? EvaluationStyle() : "");
}

// Shows two summaries side by side: the mean over the folds and the figures of all held-out essays
// pooled. They can differ when folds are unequal: 5 of 10 and 27 of 30 right give a mean of 70%
// but 32 of 40, or 80%, when pooled.
std::string CrossValidationHtml(const ReportProject& project, const CrossValidationResult& r) {
    const AgreementFigures& a = r.pooledFigures;
    std::string body = "<h1>Cross-validation of " + Escape(project.name) + ": " +
                       std::to_string(r.folds) + " folds (seed " + std::to_string(r.seed) +
                       ")</h1>\n";
    body += "<p class=\"sub\">" + ModelName(r.model) +
            " model; each fold's essays scored by the "
            "model trained on the others. " +
            MadeLine() + ".</p>\n";
    body += "<div class=\"tiles\">\n" +
            Tile("mean-accuracy", "Mean accuracy over the folds (± SD)", r.accuracy.mean,
                 WithSd(PercentText(r.accuracy.mean), PercentText(r.accuracy.sd))) +
            Tile("mean-qwk", "Mean QWK over the folds (± SD)", r.qwk.mean,
                 WithSd(FigureText(r.qwk.mean), FigureText(r.qwk.sd))) +
            Tile("accuracy", "Accuracy, all held-out essays", a.accuracy, PercentText(a.accuracy)) +
            Tile("qwk", "QWK, all held-out essays", a.qwk, FigureText(a.qwk)) + "</div>\n";

    std::string folds = "<table id=\"folds\">\n" + Header({"Fold", "Trained", "Held out",
                                                           "Accuracy", "QWK", "Exact", "Adjacent"});
    for (const FoldResult& f : r.perFold) {
        folds += "<tr><th class=\"l\">" + std::to_string(f.fold) + "</th>" +
                 Cell(std::to_string(f.trained)) + Cell(std::to_string(f.heldOut)) +
                 Cell(PercentText(f.figures.accuracy)) + Cell(FigureText(f.figures.qwk)) +
                 Cell(PercentText(f.figures.exact)) + Cell(PercentText(f.figures.adjacent)) +
                 "</tr>\n";
    }
    // The empty cells stand under "Trained" and "Held out", which get no mean or deviation, and
    // keep the figures under their own headings.
    folds += "<tr><th class=\"l\">Mean</th><td></td><td></td>" +
             Cell(PercentText(r.accuracy.mean)) + Cell(FigureText(r.qwk.mean)) +
             Cell(PercentText(r.exact.mean)) + Cell(PercentText(r.adjacent.mean)) + "</tr>\n";
    folds += "<tr><th class=\"l\">SD</th><td></td><td></td>" + Cell(PercentText(r.accuracy.sd)) +
             Cell(FigureText(r.qwk.sd)) + Cell(PercentText(r.exact.sd)) +
             Cell(PercentText(r.adjacent.sd)) + "</tr>\n</table>\n";

    const std::string source = "Project " + project.name + " - cross-validation, " +
                               std::to_string(r.folds) + " folds (seed " + std::to_string(r.seed) +
                               ")";
    std::vector<NamedChart> charts = CrossValidationCharts(r);
    body +=
        "<div class=\"grid\">\n<div>\n" + Kept("<h2>Folds</h2>\n" + folds) +
        Kept("<h2>All held-out essays: observed × predicted</h2>\n" + ConfusionTable(r.pooled)) +
        Kept("<h2>Agreement over all folds</h2>\n" + AgreementTable(a)) + "</div>\n<div>\n" +
        Kept("<h2>Accuracy and QWK per fold</h2>\n" +
             Figure(charts.front(), source, kBesideTablesSize)) +
        "</div>\n</div>\n";
    body += Kept("<h2>Per group, all folds</h2>\n" + GroupTable(a));
    body += Kept(ProjectSection(project, r.summary));
    body += ChartsSection(std::move(charts), 1, source);

    std::vector<Misclassified> wrong;
    // Goes fold by fold, so the list is grouped by fold, and notes the fold number because the
    // essay does not carry it. The pointers lead into r, which outlives the list.
    for (const FoldResult& f : r.perFold) {
        for (const ScoredEssay& e : f.essays) {
            if (e.predicted != e.observed) wrong.push_back({f.fold, &e});
        }
    }
    body += MisclassifiedSection(wrong, r.groups, true);
    return Page("Tavolin cross-validation: " + project.name, body);
}

// Unlike the other two pages this one has no tiles and no list of essays: one table, one chart and
// the project's facts.
std::string LearningCurveHtml(const ReportProject& project, const LearningCurve& c) {
    std::string body = "<h1>Learning curve of " + Escape(project.name) + ": " +
                       std::to_string(c.folds) + " folds (seed " + std::to_string(c.seed) +
                       ")</h1>\n";
    body += "<p class=\"sub\">" + ModelName(c.model) +
            " model; at each share of the training essays, each fold's held-out essays scored "
            "by the model trained on that share of the others. " +
            MadeLine() + ".</p>\n";
    std::string table = "<table id=\"curve\">\n" + Header({"Training share", "Essays per fold",
                                                           "Accuracy", "SD", "QWK", "SD"});
    for (const LearningCurvePoint& p : c.points) {
        // The share is part of the cell ids, so the point at 50% has "accuracy-50" and "qwk-50";
        // two points with the same share would get the same ids.
        table += "<tr><th class=\"l\">" + std::to_string(p.percent) + "%</th>" +
                 Cell(Fixed(p.trained, 1)) + "<td id=\"accuracy-" + std::to_string(p.percent) +
                 "\"" + DataValue(p.accuracy.mean) + ">" + PercentText(p.accuracy.mean) + "</td>" +
                 Cell(PercentText(p.accuracy.sd)) + "<td id=\"qwk-" + std::to_string(p.percent) +
                 "\"" + DataValue(p.qwk.mean) + ">" + FigureText(p.qwk.mean) + "</td>" +
                 Cell(FigureText(p.qwk.sd)) + "</tr>\n";
    }
    table +=
        "</table>\n<ul class=\"notes\"><li>Where the curve still rises at 100%, more "
        "hand-scored essays would likely help; where it is flat, they would not.</li></ul>\n";
    // Needs a named variable because Figure takes the chart by reference and empties it.
    NamedChart chart{"Learning curve", "learning-curve", LearningCurveChart(c)};
    body += "<div class=\"grid\">\n<div>\n<h2>Accuracy and QWK by training share</h2>\n" + table +
            "</div>\n<div>\n<h2>Chart</h2>\n" +
            Figure(chart, "Project " + project.name + " - learning curve", kBesideTablesSize) +
            "</div>\n</div>\n";
    body += ProjectSection(project, c.summary);
    return Page("Tavolin learning curve: " + project.name, body);
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The charts of a fixed run record and a fixed cross-validation, read back from their series
// (cells, bins, bar heights, mean lines); pictures written as PNG and SVG; and the HTML report
// read by Python's own parser: nothing outside the file, the figures of the agreement code.
#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <charconv>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "pictures/chart_figures.h"
#include "pictures/chart_pictures.h"
#include "pictures/evaluation_report.h"
#include "pictures/run_charts.h"
#include "support/odbc_env.h"

using namespace tav;

namespace {

// Builds charts from a small fixed run or a fixed cross-validation and reads their series back
// through AreaNames and Bars. Expected values are counted by hand or come from ComputeAgreement,
// the source the report is checked against too. The picture and report tests write into a
// temporary folder and read the files back, the report also through a Python script. The
// environment declared here holds one OffscreenPictures from before the first test until after the
// last, because the charts need it while they exist.
class OffscreenApplication : public ::testing::Environment {
  public:
    // Created here and not in a constructor, since the environment object itself is made during
    // static initialisation, before main runs.
    void SetUp() override { pictures_ = std::make_unique<OffscreenPictures>(); }
    void TearDown() override { pictures_.reset(); }

  private:
    std::unique_ptr<OffscreenPictures> pictures_;
};

// The variable exists so that its initialiser registers the environment before main. GoogleTest
// takes ownership of the object, so nothing here deletes it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

// Three groups: two right and one wrong in group 1, a confident error in group 2, a certain
// right one and one without a prediction in group 3.
ScoringRunRecord FixedRun() {
    ScoringRunRecord run;
    run.what = 1;
    run.groups = 3;
    run.summary = "Scoring Words (Not Stemmed)";
    // The fields are name, observed group, predicted group (0 for none) and one probability per
    // group. Observed against predicted, the rows are 2 1 0, 0 1 1 and 0 0 1, with g.txt in none
    // of the cells. The heat map, the bins, the group figures and the "7 scored" of the report all
    // depend on these seven entries, so a change here means recounting them.
    run.essays = {
        {"a.txt", 1, 1, {0.9, 0.05, 0.05}},           {"b.txt", 1, 1, {0.55, 0.4, 0.05}},
        {"c.txt", 1, 2, {0.3, 0.65, 0.05}},           {"d<&>.txt", 2, 2, {0.1, 0.8, 0.1}},
        {"e.txt", 2, 3, {0.0, 0.05, 0.95}},           {"f.txt", 3, 3, {0.0, 0.0, 1.0}},
        {"g.txt", 3, 0, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    };
    return run;
}

std::vector<std::string> AreaNames(QChart& chart) {
    std::vector<std::string> names;
    for (QAbstractSeries* s : chart.series()) {
        if (qobject_cast<QAreaSeries*>(s)) names.push_back(s->name().toStdString());
    }
    return names;
}

// Each bar set's values, by the set's name.
std::map<std::string, std::vector<double>> Bars(QChart& chart) {
    std::map<std::string, std::vector<double>> bars;
    for (QAbstractSeries* s : chart.series()) {
        auto* series = qobject_cast<QBarSeries*>(s);
        if (!series) continue;
        for (QBarSet* set : series->barSets()) {
            // The entry is created on first use; sets of the same label in several series would be
            // joined into one list.
            auto& values = bars[set->label().toStdString()];
            for (int i = 0; i < set->count(); ++i) values.push_back(set->at(i));
        }
    }
    return bars;
}

// Without a precision, to_chars writes the fewest digits that read back as the same double, such
// as 0.5 for one half. That lets a figure be compared as text with no rounding. The buffer is not
// zero-terminated, hence the end pointer.
std::string Shortest(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(Charts, HeatMapCellsCountAndShadeByRow) {
    auto chart = ConfusionChart(FixedRun().Table());
    std::vector<std::string> names = AreaNames(*chart);
    // Sorted because the order in which the chart adds its cells is not part of the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "observed 1, predicted 1: 2 (67%)", "observed 1, predicted 2: 1 (33%)",
                         "observed 1, predicted 3: 0 (0%)", "observed 2, predicted 1: 0 (0%)",
                         "observed 2, predicted 2: 1 (50%)", "observed 2, predicted 3: 1 (50%)",
                         "observed 3, predicted 1: 0 (0%)", "observed 3, predicted 2: 0 (0%)",
                         // the essay without a prediction still belongs to its row
                         "observed 3, predicted 3: 1 (50%)"}));
    // The diagonal is framed; the darker a cell, the larger its share.
    for (QAbstractSeries* s : chart->series()) {
        auto* cell = qobject_cast<QAreaSeries*>(s);
        if (!cell) continue;
        const bool diagonal = cell->name().startsWith("observed 1, predicted 1") ||
                              cell->name().startsWith("observed 2, predicted 2") ||
                              cell->name().startsWith("observed 3, predicted 3");
        // Comparing the two truth values checks both directions: a diagonal cell needs the thick
        // pen, and another cell must not have it.
        EXPECT_EQ(cell->pen().widthF() > 2, diagonal) << cell->name().toStdString();
        // The opening bracket matters: "(50%)" also ends with "0%)".
        if (cell->name().endsWith("(0%)")) {
            EXPECT_EQ(cell->brush().color(), QColor(Qt::white));
        }
    }
}

TEST(Charts, ProbabilityBinsSplitRightFromWrong) {
    // The ten bins are a tenth wide and take the probability of the predicted group. Right: b.txt
    // with 0.55 falls in bin 5, d with 0.8 in bin 8, a with 0.9 and f with 1.0 in bin 9, so the
    // last bin includes 1. Wrong: c with 0.65 is in bin 6 and e with 0.95 in bin 9. g.txt has no
    // prediction and is counted in neither list.
    const ConfidenceBins bins = BinWinningProbabilities(FixedRun());
    EXPECT_EQ(bins.right, (std::array<int64_t, 10>{0, 0, 0, 0, 0, 1, 0, 0, 1, 2}));
    EXPECT_EQ(bins.wrong, (std::array<int64_t, 10>{0, 0, 0, 0, 0, 0, 1, 0, 0, 1}));
    auto chart = ConfidenceChart(FixedRun());
    const auto bars = Bars(*chart);
    EXPECT_EQ(bars.at("Right predictions"), (std::vector<double>{0, 0, 0, 0, 0, 1, 0, 0, 1, 2}));
    EXPECT_EQ(bars.at("Wrong predictions"), (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 0, 0, 1}));
}

TEST(Charts, GroupBarsAreTheAgreementFigures) {
    const AgreementFigures a = ComputeAgreement(FixedRun().Table());
    auto chart = GroupFiguresChart(a);
    const auto bars = Bars(*chart);
    // Must stop the test on failure, as the loop indexes three values.
    ASSERT_EQ(bars.at("Precision").size(), 3u);
    for (std::size_t g = 0; g < 3; ++g) {
        EXPECT_DOUBLE_EQ(bars.at("Precision")[g], a.perGroup[g].precision.value_or(0));
        EXPECT_DOUBLE_EQ(bars.at("Recall")[g], a.perGroup[g].recall.value_or(0));
        EXPECT_DOUBLE_EQ(bars.at("F1")[g], a.perGroup[g].f1.value_or(0));
    }
    // Counted by hand, since the loop above compares the chart with the same code that fed it.
    EXPECT_DOUBLE_EQ(bars.at("Precision")[0], 1.0);  // both essays predicted 1 were of group 1
    EXPECT_DOUBLE_EQ(bars.at("Recall")[0], 2.0 / 3);
}

TEST(Charts, FoldChartShowsEachFoldAndTheMeanWithItsSpread) {
    CrossValidationResult r;
    r.folds = 3;
    r.groups = 2;
    const std::vector<std::optional<double>> accuracy = {0.8, 0.6, 0.7}, qwk = {0.5, {}, 0.3};
    for (int i = 0; i < 3; ++i) {
        FoldResult f;
        f.fold = i + 1;
        f.figures.accuracy = accuracy[i];
        f.figures.qwk = qwk[i];
        r.perFold.push_back(f);
    }
    // Accuracy: the mean is 0.7 and the squared deviations sum to 0.02; divided by 3 - 1 that
    // gives a deviation of 0.1. QWK leaves the undefined fold out: 0.5 and 0.3 have mean 0.4 and
    // deviation sqrt(0.02 / 1) = 0.1414. Counted as 0, that fold would pull the mean down to
    // 0.2667.
    r.accuracy = MeanAndSd(accuracy);
    r.qwk = MeanAndSd(qwk);
    auto chart = FoldChart(r);
    const auto bars = Bars(*chart);
    EXPECT_EQ(bars.at("Accuracy"), (std::vector<double>{0.8, 0.6, 0.7}));
    EXPECT_EQ(bars.at("QWK"), (std::vector<double>{0.5, 0, 0.3}));  // undefined drawn as 0
    std::set<std::string> lines;
    for (QAbstractSeries* s : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(s)) {
            lines.insert(line->name().toStdString());
            // A mean is drawn as a level line, so its two points share one height.
            EXPECT_EQ(line->at(0).y(), line->at(1).y());
        }
    }
    EXPECT_EQ(lines,
              (std::set<std::string>{"Mean accuracy 70.0% ± 10.0%", "Mean QWK 0.4000 ± 0.1414"}));
}

TEST(Charts, PicturesAsPngAtTheirSizeAndSvgWithTheLabels) {
    const std::string dir = testsupport::MakeTempDir("tavolin-pictures-");
    auto view = ChartViewAt(GroupFiguresChart(ComputeAgreement(FixedRun().Table())), {640, 400});
    QString error;
    ASSERT_TRUE(SaveChartPicture(*view, QString::fromStdString(dir + "groups.png"), "g", error))
        << error.toStdString();
    const QImage png(QString::fromStdString(dir + "groups.png"));
    EXPECT_EQ(png.size(), QSize(640, 400));
    std::set<QRgb> colours;
    // Takes every seventh pixel of the middle row; a blank picture would give a single colour.
    for (int x = 0; x < png.width(); x += 7) colours.insert(png.pixel(x, png.height() / 2));
    EXPECT_GT(colours.size(), 2u);  // drawn, not blank

    // The capital extension must still select SVG, which the XML header below proves.
    ASSERT_TRUE(SaveChartPicture(*view, QString::fromStdString(dir + "groups.SVG"), "g", error));
    const std::string svg = testsupport::ReadFile(dir + "groups.SVG");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The brackets around a label require it to be the whole text of an element, so letters drawn
    // as outlines would fail.
    for (const char* label : {">Group 1<", ">Group 2<", ">Group 3<", ">Precision<", ">F1<"}) {
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    }

    // A folder where the file should be: refused with a reason, nothing left behind.
    EXPECT_FALSE(SaveChartPicture(*view, QString::fromStdString(dir), "g", error));
    EXPECT_FALSE(error.isEmpty());
    testsupport::RemoveTree(dir);
}

TEST(Charts, HtmlReportIsSelfContainedAndHoldsTheFigures) {
    const std::string dir = testsupport::MakeTempDir("tavolin-report-");
    ReportProject project;
    project.file = dir + "essays.tvl";
    project.name = "essays";
    project.groups = 3;
    project.essaysHeading = "Trained essays";
    project.essays = {10, 12, 9};
    project.priors = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    const ScoringRunRecord run = FixedRun();
    const std::string html = RunReportHtml(project, run);
    testsupport::WriteFile(dir + "report.html", html);
    // The report must be on disk before the script runs. If the script cannot run, the output
    // lacks the expected lines and the checks below fail.
    const std::string read = testsupport::CommandOutput(
        "python3 " TEST_TOOLS_DIR "/check_html_report.py '" + dir + "report.html'");
    const AgreementFigures a = ComputeAgreement(run.Table());
    EXPECT_NE(read.find("external: 0\nsvg: 3\n"), std::string::npos) << read;
    // The line breaks on both sides match a whole line, so a longer number or a longer key cannot
    // pass.
    EXPECT_NE(read.find("\naccuracy=" + Shortest(*a.accuracy) + "\n"), std::string::npos) << read;
    EXPECT_NE(read.find("\nqwk=" + Shortest(*a.qwk) + "\n"), std::string::npos) << read;
    // The misclassified essays, their names escaped.
    EXPECT_NE(html.find("<td class=\"l\">c.txt</td>"), std::string::npos);
    // An essay without a prediction is listed among the misclassified.
    EXPECT_NE(html.find("<td class=\"l\">g.txt</td>"), std::string::npos);
    EXPECT_EQ(html.find("d<&>.txt"), std::string::npos);
    EXPECT_NE(html.find("31 (group 1: 10, group 2: 12, group 3: 9)"), std::string::npos);
    testsupport::RemoveTree(dir);
}

// The report's charts read on a screen and on paper: every font family is one that fontconfig
// (which the browsers use on Linux) resolves, with the generic family after it; no text is
// smaller than the report's size; every chart names its project and run; headings and charts
// are kept whole across pages.
TEST(Charts, HtmlReportChartsNameResolvableFontsAndTheirSource) {
    ReportProject project;
    project.name = "essays";
    project.groups = 3;
    project.priors = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    const std::string html = RunReportHtml(project, FixedRun());
    const std::regex family("font-family=\"([^\"]*)\"");
    std::set<std::string> families;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), family);
         it != std::sregex_iterator(); ++it) {
        families.insert((*it)[1]);
    }
    // Without a match the loop below would pass without checking anything.
    ASSERT_FALSE(families.empty());
    for (const std::string& f : families) {
        // ", sans-serif" is 12 characters long, so a longer string has a family in front of it and
        // the substr below cannot start before the text.
        ASSERT_GT(f.size(), 12u) << f;
        EXPECT_EQ(f.substr(f.size() - 12), ", sans-serif") << f;
        const std::string first = f.substr(0, f.find(','));
        // fc-match answers with a substitute when a family is not installed, so getting the same
        // name back shows that it resolves.
        EXPECT_EQ(testsupport::CommandOutput("fc-match -f '%{family}' '" + first + "'"), first);
    }
    const std::regex text("<text[^>]*font-size=\"([0-9.]+)\"");
    int texts = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), text);
         it != std::sregex_iterator(); ++it, ++texts) {
        EXPECT_GE(std::stod((*it)[1]), 13.0);
    }
    // Guards the pattern: if the markup changed and few texts matched, the size check would mean
    // little.
    EXPECT_GT(texts, 20);
    const std::string source = "Project essays - TRIAL essays, 7 scored";
    int named = 0;
    for (size_t at = html.find(source); at != std::string::npos; at = html.find(source, at + 1))
        ++named;
    // Once for each of the three charts in the report.
    EXPECT_EQ(named, 3);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    // Matched character for character, so even a space added to the style sheet fails here.
    EXPECT_NE(html.find("h1,h2{break-after:avoid"), std::string::npos);
    EXPECT_NE(html.find("figure,tr,.tile{break-inside:avoid"), std::string::npos);
}

}  // namespace

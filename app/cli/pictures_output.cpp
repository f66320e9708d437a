// SPDX-License-Identifier: Apache-2.0
// The reports program's side of the pictures: the report and the charts drawn on Qt's
// offscreen platform.
#include "cli/pictures_output.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "cli/cli_window_system.h"
#include "cli/exit_codes.h"
#include "cli/output_file.h"
#include "pictures/chart_pictures.h"
#include "pictures/evaluation_report.h"
#include "pictures/learning_curve_chart.h"
#include "pictures/run_charts.h"

namespace cli {

namespace {

// Draws what the targets ask for, the HTML report first and then one PNG per chart, and stops at
// the first file that cannot be written. The three public writers differ only in the page and
// charts they supply: each describes the open project, then passes two callbacks to the shared
// routine. A callback runs only if its target is named, so a request for HTML alone builds no
// charts here. Files written before a failure stay in place.
int WritePictures(const PictureTargets& targets, const std::function<std::string()>& html,
                  const std::function<std::vector<tav::NamedChart>()>& charts) {
    // Declared first, so it outlives every chart and view made below and covers both the report
    // and the PNG files.
    const tav::OffscreenPictures pictures;
    if (!targets.html.empty()) {
        if (!WriteOutputFile(targets.html, html())) {
            Message("cannot write the report to " + OutputFileName(targets.html));
            return kExitUserMustAct;
        }
        Message("evaluation report: " + OutputFileName(targets.html));
    }
    if (targets.pngDir.empty()) return kExitOk;
    std::error_code ec;
    // The error code keeps this call from throwing. It is not read: a folder that could not be
    // made shows when a chart cannot be saved into it.
    std::filesystem::create_directories(targets.pngDir, ec);
    std::string dir = targets.pngDir;
    // back() needs a nonempty string, which the return above ensures. "out" and "out/" both give
    // "out/learning-curve.png" for the chart named "learning-curve".
    if (dir.back() != '/') dir += '/';
    for (tav::NamedChart& c : charts()) {
        const std::string file = dir + c.file.toStdString() + ".png";
        // Taken before the chart is moved into the view on the next line, because c.chart must not
        // be used after that.
        const QString title = c.chart->title();
        auto view = tav::ChartViewAt(std::move(c.chart), tav::kPictureSize);
        QString error;
        if (!tav::SaveChartPicture(*view, QFile::decodeName(file.c_str()), title, error)) {
            Message("cannot write the chart " + file + ": " + error.toStdString());
            return kExitUserMustAct;
        }
        Message("chart: " + file);
    }
    return kExitOk;
}

}  // namespace

std::optional<int> HandOverPictures(const std::string&, char**) {
    return std::nullopt;  // this program draws them itself
}

int WriteRunPictures(const PictureTargets& targets, const std::string& projectFile,
                     const tav::DatabaseStatistics* statistics, const tav::ScoringRunRecord& run,
                     const tav::EvaluationPage* evaluation) {
    // The description comes from the global project, so a project must have been read into it
    // before this call.
    const tav::ReportProject project = tav::DescribeProject(tav::gProject, projectFile, statistics);
    // The callbacks capture by reference, which holds because WritePictures calls them before it
    // returns and does not keep them.
    return WritePictures(
        targets, [&] { return tav::RunReportHtml(project, run, evaluation); },
        [&] { return tav::RunCharts(run); });
}

int WriteCrossValidationPictures(const PictureTargets& targets, const std::string& projectFile,
                                 const tav::DatabaseStatistics* statistics,
                                 const tav::CrossValidationResult& result) {
    const tav::ReportProject project = tav::DescribeProject(tav::gProject, projectFile, statistics);
    return WritePictures(
        targets, [&] { return tav::CrossValidationHtml(project, result); },
        [&] { return tav::CrossValidationCharts(result); });
}

int WriteLearningCurvePictures(const PictureTargets& targets, const std::string& projectFile,
                               const tav::DatabaseStatistics* statistics,
                               const tav::LearningCurve& curve) {
    const tav::ReportProject project = tav::DescribeProject(tav::gProject, projectFile, statistics);
    return WritePictures(
        targets, [&] { return tav::LearningCurveHtml(project, curve); },
        [&] {
            std::vector<tav::NamedChart> charts;
            charts.push_back({"Learning curve", "learning-curve", tav::LearningCurveChart(curve)});
            return charts;
        });
}

}  // namespace cli

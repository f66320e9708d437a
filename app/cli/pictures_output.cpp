// SPDX-License-Identifier: Apache-2.0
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
#include "pictures/chart_pictures.h"
#include "pictures/run_charts.h"
#include "ui/atomic_file.h"

namespace cli {

namespace {

int WritePictures(const PictureTargets& targets, const std::function<std::string()>& html,
                  const std::function<std::vector<tav::NamedChart>()>& charts) {
    const tav::OffscreenPictures pictures;
    if (!targets.html.empty()) {
        if (!tav::ReplaceFile(targets.html, html())) {
            Message("cannot write the report " + targets.html);
            return kExitUserMustAct;
        }
        Message("evaluation report: " + targets.html);
    }
    if (targets.pngDir.empty()) return kExitOk;
    std::error_code ec;
    std::filesystem::create_directories(targets.pngDir, ec);
    std::string dir = targets.pngDir;
    if (dir.back() != '/') dir += '/';
    for (tav::NamedChart& c : charts()) {
        const std::string file = dir + c.file.toStdString() + ".png";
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

PictureTargets PictureTargetsOf(const ParsedArgs& parsed) {
    PictureTargets t;
    if (parsed.HasValue("--html")) t.html = parsed.values.at("--html");
    if (parsed.HasValue("--png")) t.pngDir = parsed.values.at("--png");
    return t;
}

int WriteRunPictures(const PictureTargets& targets, const tav::ReportProject& project,
                     const tav::ScoringRunRecord& run) {
    return WritePictures(
        targets, [&] { return tav::RunReportHtml(project, run); },
        [&] { return tav::RunCharts(run); });
}

int WriteCrossValidationPictures(const PictureTargets& targets, const tav::ReportProject& project,
                                 const tav::CrossValidationResult& result) {
    return WritePictures(
        targets, [&] { return tav::CrossValidationHtml(project, result); },
        [&] { return tav::CrossValidationCharts(result); });
}

}  // namespace cli

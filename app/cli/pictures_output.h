// SPDX-License-Identifier: Apache-2.0
// --html FILE and --png DIR of tavolin-cli report and crossval: the evaluation report as one
// self-contained HTML file, or each chart as a PNG file. Drawing needs Qt's widgets, which a
// server's command line goes without: the drawing commands run in the reports program
// (tavolin-cli-reports, a package of its own), which tavolin-cli hands them to.
#pragma once

#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "evaluation/evaluation_page.h"
#include "evaluation/learning_curve.h"
#include "scoring/agreement_report.h"
#include "scoring/run_record.h"
#include "training/statistics.h"

namespace cli {

struct PictureTargets {
    std::string html;    // the report's file ("-": standard output), or empty
    std::string pngDir;  // the charts' folder, or empty
    bool Any() const { return !html.empty() || !pngDir.empty(); }
};

PictureTargets PictureTargetsOf(const ParsedArgs& parsed);

// Each writes what `targets` ask for and names every file on standard error; `project` is the
// project file as given, described from the open project. The exit status: kExitOk, or
// kExitUserMustAct after saying which file could not be written. With an evaluation, the run's
// report carries its sections.
int WriteRunPictures(const PictureTargets& targets, const std::string& project,
                     const tav::DatabaseStatistics* statistics, const tav::ScoringRunRecord& run,
                     const tav::EvaluationPage* evaluation = nullptr);
int WriteCrossValidationPictures(const PictureTargets& targets, const std::string& project,
                                 const tav::DatabaseStatistics* statistics,
                                 const tav::CrossValidationResult& result);
int WriteLearningCurvePictures(const PictureTargets& targets, const std::string& project,
                               const tav::DatabaseStatistics* statistics,
                               const tav::LearningCurve& curve);

// Whether this command's words ask for pictures: report always, crossval with --html or --png
// (a request for help draws nothing).
bool DrawsPictures(const std::string& command, const Args& args);

// In tavolin-cli, a command that draws pictures is handed to the reports program, which
// replaces this process: the return is the exit status when that program cannot start. In
// the reports program itself, and for a command that draws nothing, nothing happens (empty).
std::optional<int> HandOverPictures(const std::string& command, char** argv);

}  // namespace cli

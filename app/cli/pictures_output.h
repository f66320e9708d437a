// SPDX-License-Identifier: Apache-2.0
// --html FILE and --png DIR of tavolin-cli report and crossval: the evaluation report as one
// self-contained HTML file, or each chart as a PNG file, drawn on Qt's offscreen platform.
#pragma once

#include <string>

#include "cli/arguments.h"
#include "pictures/evaluation_report.h"

namespace cli {

struct PictureTargets {
    std::string html;    // the report's file, or empty
    std::string pngDir;  // the charts' folder, or empty
    bool Any() const { return !html.empty() || !pngDir.empty(); }
};

PictureTargets PictureTargetsOf(const ParsedArgs& parsed);

// Each writes what `targets` ask for and names every file on standard error. The exit status:
// kExitOk, or kExitUserMustAct after saying which file could not be written.
int WriteRunPictures(const PictureTargets& targets, const tav::ReportProject& project,
                     const tav::ScoringRunRecord& run,
                     const tav::EvaluationPage* evaluation = nullptr);
int WriteCrossValidationPictures(const PictureTargets& targets, const tav::ReportProject& project,
                                 const tav::CrossValidationResult& result);

int WriteLearningCurvePictures(const PictureTargets& targets, const tav::ReportProject& project,
                               const tav::LearningCurve& curve);

}  // namespace cli

// SPDX-License-Identifier: Apache-2.0
// The evaluation report as one self-contained HTML file: the project, the run's (or the
// cross-validation's) figures and tables, the charts as inline SVG and the misclassified
// essays. Nothing in it points outside the file: no scripts, fonts, images or style sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "evaluation/learning_curve.h"
#include "pictures/evaluation_sections.h"
#include "project/project_info.h"
#include "scoring/agreement_report.h"
#include "scoring/run_record.h"
#include "training/statistics.h"

namespace tav {

// What the report says about the project.
struct ReportProject {
    std::string file;  // the project file
    std::string name;  // its short name
    int32_t groups = 0;
    std::string essaysHeading;     // "Trained essays" or "Training essays"
    std::vector<double> essays;    // per group 1..n at 0..n-1
    bool vocabularyKnown = false;  // the database was read
    double vocabulary[3] = {};     // distinct words, word pairs, arguments (unstemmed table)
    std::vector<double> priors;    // per group 1..n at 0..n-1
    double common = 0, rare = 0, lowinfo = 0;
    std::string textRules;  // the text rules' line, "" under the designed rules
};

// The open project and, when its database was read, its statistics.
ReportProject DescribeProject(const ProjectInfo& project, const std::string& projectFile,
                              const DatabaseStatistics* statistics);

// A Trial or Train run. Charts need a Qt application (OffscreenPictures on the command line).
// With an evaluation, its sections follow the agreement and what it was made from ends the page.
std::string RunReportHtml(const ReportProject& project, const ScoringRunRecord& run,
                          const EvaluationPage* evaluation = nullptr);
std::string CrossValidationHtml(const ReportProject& project, const CrossValidationResult& result);
// A learning curve: its table and chart.
std::string LearningCurveHtml(const ReportProject& project, const LearningCurve& curve);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The report texts of scoring runs: the option summary, the heading of a set run, the table of
// observed against predicted groups, the accuracy line, the detail line of a misclassified essay
// and the one-essay report. Pure text builders; the run appends them to the pane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/project_info.h"
#include "scoring/group_scores.h"
#include "training/scoring_options.h"

namespace tav {

std::string OptionSummary(const ScoringOptions& o, const ProjectInfo& p);
// "Results for ..." with the essays' kind and the model, ending in two line breaks.
std::string ResultsHeading(const std::string& summary, const ScoringOptions& o);

// Heading of the confusion table (put in front of group 1's row).
std::string TableHeading(int32_t groups);
// One row: the observed group's counts of predicted groups 1..n (cells[1..n]).
std::string GroupRow(int32_t what, int32_t observed, const std::vector<int32_t>& cells);
// Trial and Train: the accuracy line; New: the sentence naming the new.csv file.
std::string RunFooter(int32_t what, int32_t correct, int32_t total, const ProjectInfo& p);

std::string DetailLine(int32_t observed, int32_t winner, const GroupScores& scores);

std::string OneEssayReport(const GroupScores& scores, int32_t winner, const std::string& revealing,
                           const std::string& essay);

}  // namespace tav

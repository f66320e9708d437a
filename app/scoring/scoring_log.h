// The scoring log: a CSV file in the project folder with one row per scored essay (sname.csv
// for Trial and Train runs, snamenew.csv for New runs). Opened and closed for every row, so a
// run that stops early leaves every row written so far.
#pragma once

#include <cstdint>
#include <string>

#include "project/project_info.h"
#include "scoring/group_scores.h"
#include "training/scoring_options.h"

namespace tav {

std::string ScoringLogPath(const ProjectInfo& p, int32_t what);

std::string ScoringLogHeader();
// file: the bare file name (Trial, New) or the stored path (Train); observed 0 for New.
std::string ScoringLogRow(const std::string& file, int32_t what, int32_t observed, int32_t winner,
                          const GroupScores& scores, const ScoringOptions& o);
// A text field in double quotes, quotes inside doubled, so every CSV reader gets the name back.
std::string CsvText(const std::string& text);

// Creates or empties the log and writes the header; appends one row. False when it fails.
bool StartScoringLog(const std::string& path);
bool AppendScoringLog(const std::string& path, const std::string& row);

}  // namespace tav

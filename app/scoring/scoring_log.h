// SPDX-License-Identifier: Apache-2.0
// The scoring log: a CSV file in the project folder with one row per scored essay (sname.csv
// for Trial and Train runs, snamenew.csv for New runs). A run writes it beside its name and
// renames it into place when the run has ended, so an interrupted run leaves no half-written log
// and the previous one stays until the new one is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "project/project_info.h"
#include "scoring/group_scores.h"
#include "training/scoring_options.h"
#include "ui/atomic_file.h"

namespace tav {

std::string ScoringLogPath(const ProjectInfo& p, int32_t what);

std::string ScoringLogHeader();
// file: the bare file name (Trial, New) or the stored path (Train); observed 0 for New.
std::string ScoringLogRow(const std::string& file, int32_t what, int32_t observed, int32_t winner,
                          const GroupScores& scores, const ScoringOptions& o);
// Columns after the designed ones, written only while a caller has set them (the flags of
// essays that need a human): their names, and each essay's values, each ending in a comma-led
// field list such as ",\"low-margin\"". Without them the log is byte for byte the designed one.
struct LogExtraColumns {
    std::string header;  // e.g. ",\"flags\""
    std::function<std::string(const std::string& file, int32_t observed, int32_t winner,
                              const GroupScores& scores, int64_t keptWords, int64_t knownWords)>
        row;
};
void SetLogExtraColumns(LogExtraColumns columns);
const LogExtraColumns& ExtraLogColumns();
// The designed header followed by the extra columns' names.
std::string ScoringLogHeaderWithExtras();

// A text field in double quotes, quotes inside doubled, so every CSV reader gets the name back.
std::string CsvText(const std::string& text);

// One run's log, open from the header to the last row.
class ScoringLogFile {
  public:
    // Creates the file beside `path` and writes the header; Ok() tells whether that worked.
    explicit ScoringLogFile(const std::string& path);
    ScoringLogFile(const ScoringLogFile&) = delete;
    ScoringLogFile& operator=(const ScoringLogFile&) = delete;

    bool Ok() const { return file_.Ok(); }
    // Appends one row; false (and from then on Ok() false) when it cannot be written.
    bool Append(const std::string& row);
    // Puts the whole file in place of `path`; false when any step failed.
    bool Finish();

  private:
    AtomicFile file_;
    bool finished_ = false;
};

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The project dialog's values without the window: the texts of its boxes, the state it keeps
// between showings, the rules its number boxes apply as the user types, and filling a project
// record from it when Done is pressed. The Qt dialog and the tests both drive these.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "project/project_info.h"

namespace tav {

inline constexpr int16_t kNewProjectMode = 1;
inline constexpr int16_t kEditProjectMode = 2;
inline constexpr int kMaxGroups = 5;

// The database kinds the Database page offers, one option button each (id, text, the kind
// that goes into dbprogram). Server data sources join this table.
inline constexpr char kSqliteKind[] = "SQLITE";
struct DatabaseKindOption {
    int id;
    const char* text;
    const char* kind;
};
// A server kind creates the tables in the existing ODBC data source named by the short name.
inline constexpr DatabaseKindOption kDatabaseKinds[] = {
    {570, "SQLite", kSqliteKind}, {571, "PostgreSQL", "POSTGRESQL"}, {572, "MariaDB", "MARIADB"}};
bool IsDatabaseKind(const std::string& kind);

// What the dialog keeps for the whole process.
struct ProjectDialogState {
    int16_t groups = 2;      // group count chosen last
    std::string dbKind;      // empty until the dialog is first shown
    std::string lastFolder;  // where the next folder picker starts
};
inline ProjectDialogState gProjectDialogState;

// The texts of the dialog's boxes; the per-group arrays use entries 1..5.
struct ProjectForm {
    int16_t mode = kNewProjectMode;
    int16_t groups = 2;
    std::string dbKind;
    std::string sname;     // 440
    std::string root;      // 550
    std::string msa;       // 600
    std::string newFiles;  // 422
    std::array<std::string, kMaxGroups + 1> train, trial, priors;
    std::string common, rare, lowinfo;  // 616, 618, 620
    // The text rules: "unicode" or "bytes", the language, the own stop-word file, the legacy
    // encoding ("" for each default). A new project gets the unicode rules.
    std::string textRules = "unicode";
    std::string language = "english";
    std::string stopWords, encoding;
};

// The form as the dialog shows it when built: the group count of `open` (2 when it has none),
// the database kind from the dialog state (SQLite when none was chosen yet; in edit mode the
// project's own kind), and in edit mode every box filled from `open`.
ProjectForm FormForProject(const ProjectInfo& open, int16_t mode);

// A number box's rule for a typed text: every occurrence of the first character outside
// ".0123456789" goes; otherwise, with `capAtOne`, a value above 1 loses its first character
// (blanks then trimmed). Returns the text unchanged when neither applies.
std::string FilteredNumberText(const std::string& text, bool capAtOne);

// After a prior box of a group before the last changed: when the boxes of groups
// 1..groups-1 add up to something other than 0, the last group's box takes the rest
// (rounded to 6 decimals, negative when they pass 1) and `tooMuch` says they passed 1.
struct PriorBalance {
    bool set = false;
    bool tooMuch = false;
    std::string lastText;
};
PriorBalance BalancePriors(const ProjectForm& form);

// "Set uniform": 1/groups rounded to 6 decimals.
std::string UniformPriorText(int16_t groups);
// A stored prior as the dialog shows it: at most six decimals, as a user types it.
std::string PriorText(double prior);
// "Use Defaults": the three preference texts.
inline constexpr char kDefaultCommonText[] = "1000.0";
inline constexpr char kDefaultRareText[] = "30.0";
inline constexpr char kDefaultLowinfoText[] = "0.30";

// The dialog's own messages.
inline constexpr char kPriorsMessage[] = "The priors must be positive, < 1.0, and sum to 1.0";
inline constexpr char kPriorsTitle[] = "Set priors";
inline constexpr char kNeedShortName[] = "You need to specify a short name";
inline constexpr char kNeedProjectFolder[] = "You need to specify where to put the database";
inline constexpr char kMoreInformationTitle[] = "More information needed";

// Done: fills `project` (a copy of the open project) from the form - group count, short name
// (trimmed), folders, thresholds (0 means the default), priors (absolute values, normalised;
// 1/n each when all are 0), the database kind - and normalises the project and new-files
// folders. Returns the message that keeps the dialog open, or empty.
std::string ApplyProjectForm(const ProjectForm& form, ProjectInfo& project);

}  // namespace tav

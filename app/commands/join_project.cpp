// SPDX-License-Identifier: Apache-2.0
#include "commands/join_project.h"

#include <odelix.h>

#include <algorithm>
#include <filesystem>

#include "commands/new_project.h"
#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/shared_text_rules.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"

namespace tav {
namespace {

// Every column the program reads or writes, per table: a table of that name from another
// program lacks some of them.
constexpr const char* kTableChecks[][2] = {
    {"run1",
     "Vocab, v1, v2, v3, v4, v5, w1, w2, w3, w4, w5, sum, p1, p2, p3, p4, p5, entropy, isword, "
     "isphrase, isarg, isstop, keep"},
    {"stem",
     "Vocab, v1, v2, v3, v4, v5, w1, w2, w3, w4, w5, sum, p1, p2, p3, p4, p5, entropy, isword, "
     "isphrase, isarg, isstop, keep"},
    {"calib", "filen, gr, isinwords, isinphrases, isinargs"},
    {"trainsize", "g1, g2, g3, g4, g5"},
};

// The folder part of a trained file's path, ending with "/".
std::string FolderOf(const std::string& file) {
    // A bare file name has no folder part and stays empty; adding "/" to it would turn it into the
    // root folder.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? folder : folder + "/";
}

// Expects database 1 open on a source whose tables passed the column probes. Two queries fill
// `found`: the essay counts give the highest group, the trained files' paths may raise it and give
// each group's folder. Returns the database's message, empty on success.
std::string ReadCounts(ServerProject& found) {
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, TrainsizeCountsSql()))) {
        return DatabaseMessage();
    }
    if (SQL_Okay(SQL_FetchResult(kDb, kStmt, 0)) && !SQL_EndOfData(kDb, kStmt)) {
        // The highest group with a count wins, gaps included: counts 12, 0, 7, 0, 0 give 3 groups.
        for (int g = 1; g <= 5; ++g) {
            if (SQL_ResultColumnFloat(kDb, kStmt, g) > 0) found.groups = g;
        }
    }
    found.trainFolders.assign(6, std::string());
    // An emptied folder looks the same as one not yet seen, so this mark keeps a later file from
    // filling it again.
    std::vector<bool> several(6, false);
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, CalibFilesSql()))) return DatabaseMessage();
    while (SQL_Okay(SQL_FetchResult(kDb, kStmt, 0)) && !SQL_EndOfData(kDb, kStmt)) {
        const int g = SQL_ResultColumnSInt(kDb, kStmt, 1);
        // The group indexes vectors of six slots, so a row outside 1 to 5 must be skipped.
        if (g < 1 || g > 5) continue;
        found.groups = std::max(found.groups, g);
        const std::string folder = FolderOf(SQL_ResultColumnStr(kDb, kStmt, 2));
        if (found.trainFolders[g].empty() && !several[g]) {
            found.trainFolders[g] = folder;
        } else if (found.trainFolders[g] != folder) {
            // With files in /a/, /b/ and /a/ again, the second clears the folder and sets the
            // mark; the third then leaves it empty.
            several[g] = true;
            found.trainFolders[g].clear();
        }
    }
    found.trainFolders.resize(found.groups + 1);
    return {};
}

}  // namespace

std::string ReadServerProject(const std::string& sname, ServerProject& found) {
    // Declared first, so its destructor gives the open project its database back on every return,
    // after the server source is closed.
    OpenProjectBack back;
    std::string failure = OpenServerSource(
        sname, "a SQLite project is shared by its project folder (tavolin-cli export and import)",
        found.engine);
    if (!failure.empty()) return failure;
    for (const auto& check : kTableChecks) {
        if (!failure.empty()) break;
        SQL_ErrorClearAll();
        if (!Accepted(RunStatement(kStmt, TableProbeSql(check[0], check[1])))) {
            failure = "the data source '" + sname +
                      "' holds no Tavolin project (create one with tavolin-cli new --dsn): "
                      "its table " +
                      check[0] + " is missing or lacks columns: " + DatabaseMessage();
        }
    }
    if (failure.empty()) {
        if (const std::string why = ReadCounts(found); !why.empty()) {
            failure = "the project in the data source '" + sname + "' cannot be read: " + why;
        }
        found.text = ReadSharedTextRules();
    }
    // When no project was open before, `back` does nothing, and this close is what leaves database
    // 1 closed.
    SQL_CloseDatabase(kDb);
    return failure;
}

// Takes `found` as a successful ReadServerProject left it. What the caller gave is kept; `project`
// may be partly filled even when a message is returned.
std::string CompleteJoinedProject(const ServerProject& found, ProjectInfo& project) {
    project.dbprogram = DbProgramOf(found.engine);
    project.text = found.text;
    if (project.incats == 0) {
        if (found.groups < 2) {
            return "nothing is trained in the project yet, so its groups are unknown: give "
                   "its training and trial folders";
        }
        project.incats = static_cast<int16_t>(found.groups);
        ResetGroups(project, project.incats);
        // Equal priors that sum to 1: four groups get 0.25 each.
        for (int g = 1; g <= project.incats; ++g) project.priors[g] = 1.0 / project.incats;
    }
    std::string missing;
    for (int g = 1; g <= project.incats; ++g) {
        if (!project.path2train[g].empty()) continue;
        // The caller may have given more groups than were trained, so the index can lie past the
        // end of the folders found.
        if (g < static_cast<int>(found.trainFolders.size()))
            project.path2train[g] = found.trainFolders[g];
        if (project.path2train[g].empty())
            missing += (missing.empty() ? "" : ", ") + std::to_string(g);
    }
    if (!missing.empty()) {
        return "the training folder of group " + missing +
               " is not one folder of the trained files: give the training folders";
    }
    return {};
}

}  // namespace tav

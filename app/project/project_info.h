// SPDX-License-Identifier: Apache-2.0
// The open project: score groups, their folders and priors, the thresholds and the data source
// that holds the token database. One instance per process; the project file and the project
// dialog are the only writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_rules.h"

namespace tav {

struct ProjectInfo {
    int16_t incats = 0;     // number of score groups, 2..5
    std::string dbprogram;  // kind of database, "SQLITE"
    std::string sname;      // short name: data source name and base name of the project's files
    std::string path2root;  // project folder, ends with "/"
    std::string path2msa;   // kept for compatibility of the project file
    std::string path2new;   // folder of new, unscored essays
    // Per group, indexed 1..incats; index 0 is never used.
    std::vector<std::string> path2train;
    std::vector<std::string> path2trial;
    std::vector<double> priors;
    double common = 0;   // common-token threshold per 1000 essays; 1000 when read as 0
    double rare = 0;     // rare-token threshold per 1000 essays; 40 when read as 0
    double lowinfo = 0;  // low-information threshold; 0.3 when read as 0
    int32_t wkeep = 0;   // non-zero: only rows marked keep take part
    // How essays become tokens; a file without the keys has the designed byte rules.
    TextRules text;
};

// Re-creates the three per-group arrays empty, with indices 0..incats.
void ResetGroups(ProjectInfo& project, int16_t incats);

// The one instance of the process.
inline ProjectInfo gProject;

}  // namespace tav

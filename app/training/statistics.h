// SPDX-License-Identifier: Apache-2.0
// The database statistics report: trained essays per group, token occurrences and distinct
// rows per kind and group in both tables, rare and common tokens, stop words. Read only. The
// figures are gathered first, so the command line can print them as JSON instead.
#pragma once

#include <ctime>
#include <string>

namespace tav {

struct TokenTotals {
    double occurrences = 0;
    double rows = 0;
};

struct TableStatistics {
    const char* table = "";
    TokenTotals total[3];        // per kind: words, phrases, arguments
    TokenTotals perGroup[5][3];  // groups 1..5 at 0..4, then kind
    double rare[3] = {};         // rare tokens per kind
    double common = 0;           // common tokens of all kinds
};

struct DatabaseStatistics {
    std::string project;  // sname
    std::tm when{};
    int groups = 0;
    double filesRead[5] = {};   // trainsize per group
    TableStatistics tables[2];  // unstemmed, stemmed
    double essays = 0;
    double rareThreshold = 0, commonThreshold = 0;
    double stopWords = 0;
    std::string failure;  // the database's message when a query failed; the figures are then void
};

DatabaseStatistics CollectDatabaseStatistics();

// Appends the report to the editor pane. False when a query failed: the pane and a message box
// then give the database's message instead of the figures.
bool DatabaseStats();

}  // namespace tav

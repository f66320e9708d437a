// SPDX-License-Identifier: Apache-2.0
#include "training/statistics.h"

#include <odelix.h>
#include <sqlext.h>

#include <algorithm>

#include "project/database_failure.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "project/text_rules_choice.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/token_store.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// Collects the figures of the token database and prints them as a fixed-column report. The figures
// are read through one helper that keeps the first failure in gFailure and from then on answers
// zeros without asking the database, so the collecting code needs no checks between queries. The
// collector hands that message on in its result, and the report looks at it before writing any
// figure. Table names, titles and labels share one index, 0 unstemmed and 1 stemmed, from
// collecting to printing.
constexpr char kEol[] = "\r\n";
const std::string kTen(10, ' ');

// The mask is nine characters long; 7,195,370 fills all nine, and that is when AddField has to
// widen the column.
std::string M9(double n) {
    return MaskedNumberText(n, "* ###,###");
}
std::string M13(double n) {
    return MaskedNumberText(n, "* ###,###,###");
}

// A number that fills its whole field would touch the text before it ("7,195,3702,136,360"):
// that field widens by a blank. Numbers that fit keep the designed columns.
void AddField(std::string& line, const std::string& field) {
    // A blank goes in only when both sides of the seam are non-blank: 7,195,370 followed by
    // 2,136,360 gets one, and the rest of that line moves right by one. A shorter number brings
    // its own leading blank.
    if (!line.empty() && line.back() != ' ' && !field.empty() && field.front() != ' ') {
        line += ' ';
    }
    line += field;
}

struct TableTexts {
    const char* table;
    const char* title;
    const char* heading;
    const char* label;  // "unstemmed" / "stemmed" for the rare and common lines
    const char* rareLabels[4];
    const char* commonLabel;
};

// The row order is the index into DatabaseStatistics::tables, and the lines for common terms use 0
// and 1 directly, so the rows cannot be swapped on their own.
const TableTexts kTableTexts[] = {
    {kUnstemmedTable,
     "Unstemmed words and phrases",
     "             Unstemmed Words    Unstemmed Phrases   Unstemmed Arguments       Combined",
     "unstemmed",
     {"   unstemmed words:    ", "   unstemmed phrases:  ", "   unstemmed arguments:",
      "   unstemmed total:    "},
     "   unstemmed: "},
    {kStemmedTable,
     "Stemmed words and phrases",
     "              Stemmed Words       Stemmed Phrases    Stemmed Arguments        Combined",
     "stemmed",
     {"   stemmed words:      ", "   stemmed phrases:    ", "   stemmed arguments:  ",
      "   stemmed total:      "},
     "   stemmed:   "},
};

// This order fixes the meaning of index i in the totals and the rare counts, and must match the
// column headings and the first three rareLabels; rareLabels[3] is the sum.
constexpr int32_t kKinds[] = {kWord, kPhrase, kArgument};

// The first failed query's message: figures from empty results would read 0.
std::string gFailure;

void Query(const std::string& sql, int count, double* values) {
    if (!gFailure.empty()) {
        // The caller's values are still set after a failure, because callers store them without
        // asking whether the query ran.
        std::fill(values, values + count, 0.0);
        return;
    }
    // Older error records are cleared first, so that the message kept below belongs to this query.
    SQL_ErrorClearAll();
    // Only -1 is a failure. A result of 0 means there was no row, and QueryRow has then already
    // set the values to 0.
    if (QueryRow(sql, count, values) < 0) gFailure = DatabaseMessage();
}

// Occurrences and rows per kind, of the whole table (g 0) or of one group.
void CollectCounts(const std::string& table, int g, TokenTotals (&totals)[3]) {
    for (int i = 0; i < 3; ++i) {
        double values[2] = {};
        // Both forms of the query give occurrences in column 1 and rows in column 2, the order of
        // the TokenTotals members.
        Query(g == 0 ? KindTotalsSql(table, kKinds[i]) : KindGroupTotalsSql(table, kKinds[i], g), 2,
              values);
        totals[i] = {values[0], values[1]};
    }
}

// One row of the token counts: occurrences and rows per kind, then both combined.
void AppendCountRow(const std::string& lead, const TokenTotals (&totals)[3]) {
    std::string line = lead;
    double occurrences = 0, rows = 0;
    for (const TokenTotals& t : totals) {
        AddField(line, M9(t.occurrences));
        // The five trailing blanks set the kinds apart, and because the line then ends in a blank,
        // AddField never widens the field that follows.
        AddField(line, M9(t.rows) + "     ");
        occurrences += t.occurrences;
        rows += t.rows;
    }
    AddField(line, M9(occurrences));
    AddField(line, M9(rows) + kEol);
    AppendOutput(line);
}

// Gives 0 for a failed query as well as for a true zero; only gFailure tells the two apart.
double Count(const std::string& sql) {
    double value = 0;
    Query(sql, 1, &value);
    return value;
}

}  // namespace

DatabaseStatistics CollectDatabaseStatistics() {
    const ProjectInfo& p = gProject;
    DatabaseStatistics s;
    // The message outlives a run, so without this one failure would make every later collection
    // skip its queries.
    gFailure.clear();
    s.project = p.sname;
    s.when = LocalTimeNow();
    s.groups = p.incats;
    s.rareThreshold = p.rare;
    s.commonThreshold = p.common;
    // The limit of one row stays set on the shared statement, so it is lifted again (0 means no
    // limit) right after this query.
    SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, 1);
    Query(TrainsizeRowSql(), 5, s.filesRead);
    SQL_StatementMode(kDb, kStmt, SQL_ATTR_MAX_ROWS, 0);
    s.essays = Count(EssayTotalSql());
    for (int t = 0; t < 2; ++t) {
        TableStatistics& ts = s.tables[t];
        ts.table = kTableTexts[t].table;
        CollectCounts(ts.table, 0, ts.total);
        // Groups count from 1 but are stored from 0, so group 3 lands in perGroup[2]. The bound of
        // 5 keeps the index inside the array whatever the project's group count is.
        for (int g = 1; g <= s.groups && g <= 5; ++g)
            CollectCounts(ts.table, g, ts.perGroup[g - 1]);
        // With nothing trained every frequency is undefined; a server would refuse the division
        // by zero that SQLite answers with no rows.
        if (s.essays <= 0) continue;
        // Rare tokens are counted per kind but common ones over the whole table. When the essay
        // total is 0 both keep the zeros they start with.
        for (int i = 0; i < 3; ++i)
            ts.rare[i] = Count(RareCountSql(ts.table, kKinds[i], s.essays, p.rare));
        ts.common = Count(CommonCountSql(ts.table, s.essays, p.common));
    }
    s.stopWords = Count(StopWordCountSql());
    s.failure = gFailure;
    return s;
}

bool DatabaseStats() {
    const DatabaseStatistics s = CollectDatabaseStatistics();
    // Tested before any figure is written, so a failed run leaves no half report in the pane.
    if (!s.failure.empty()) {
        AppendOutput("Statistics stopped: the database failed." + std::string(kEol) + s.failure +
                     kEol);
        Ws().MessageBox("Statistics stopped: the database failed.\r\n" + s.failure, kProgramName,
                        Buttons::Ok, Icon::Error);
        return false;
    }
    const int n = s.groups;
    AppendOutput("Database Statistics  Project " + s.project + "  " + DateText(s.when) + " " +
                 TimeText(s.when) + kEol + kEol);
    // Projects under other text rules say which; the designed report stays as it was.
    if (!gProject.text.Designed()) AppendOutput(TextRulesLine(gProject.text) + kEol + kEol);

    AppendOutput(std::string("Files read:") + kEol);
    std::string heading = kTen + "   Total";
    for (int g = 1; g <= n; ++g) heading += "   Grp" + S(g);
    AppendOutput(heading + kEol);
    std::string files = kTen;
    const double* groups = s.filesRead;
    // The total adds all five stored slots, whatever number of groups the project has.
    AddField(files, M9(groups[0] + groups[1] + groups[2] + groups[3] + groups[4]));
    for (int g = 1; g <= n && g <= 5; ++g) AddField(files, M9(groups[g - 1]));
    AppendOutput(files + kEol + kEol);

    for (int t = 0; t < 2; ++t) {
        const TableTexts& texts = kTableTexts[t];
        AppendOutput(std::string(texts.title) + kEol);
        AppendOutput(std::string(texts.heading) + kEol);
        AppendOutput(std::string("              Total  Unique        Total  Unique        Total  "
                                 "Unique        Total  Unique") +
                     kEol + kEol);
        AppendCountRow(" Total     ", s.tables[t].total);
        for (int g = 1; g <= n && g <= 5; ++g) {
            AppendCountRow(" Group" + S(g) + "   ", s.tables[t].perGroup[g - 1]);
        }
        AppendOutput(t == 0 ? std::string(kEol) + kEol : std::string(kEol));
    }

    AppendOutput("Number of rare tokens (occurs less than" +
                 MaskedNumberText(s.rareThreshold, "* ###.#") + " times per 1000):" + kEol);
    for (int t = 0; t < 2; ++t) {
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            // The total over the kinds is not part of the collected figures; it is summed here
            // while the lines are printed.
            total += s.tables[t].rare[i];
            std::string line = kTableTexts[t].rareLabels[i];
            // These labels end in a colon, so AddField puts a blank between when a number fills
            // its whole field. The line end can be part of the field because only its first
            // character is examined.
            AddField(line, M13(s.tables[t].rare[i]) + kEol);
            AppendOutput(line);
        }
        std::string line = kTableTexts[t].rareLabels[3];
        AddField(line, M13(total) + kEol + kEol);
        AppendOutput(line);
    }

    AppendOutput("Number of common terms (occurs" + MaskedNumberText(s.commonThreshold, "* #####") +
                 " times per 1000 or more):" + kEol);
    // These labels already end in a blank, so plain joining is enough.
    AppendOutput(kTableTexts[0].commonLabel + M9(s.tables[0].common) + kEol);
    AppendOutput(kTableTexts[1].commonLabel + M9(s.tables[1].common) + kEol + kEol);

    AppendOutput("Number of stop words: ");
    AppendOutput(M9(s.stopWords) + " (unstemmed)" + kEol);
    return true;
}

}  // namespace tav

#include "training/statistics.h"

#include <odelix.h>

#include "project/project_info.h"
#include "text/number_text.h"
#include "ui/shell_state.h"
#include "training/store_calls.h"
#include "training/store_sql.h"

namespace tav {
namespace {

constexpr char kEol[] = "\r\n";
const std::string kTen(10, ' ');

std::string S(double n) {
    return SignedNumberText(n);
}
std::string M9(double n) {
    return MaskedNumberText(n, "* ###,###");
}
std::string M13(double n) {
    return MaskedNumberText(n, "* ###,###,###");
}

struct TableTexts {
    const char* table;
    const char* title;
    const char* heading;
    const char* label;  // "unstemmed" / "stemmed" for the rare and common lines
    const char* rareLabels[4];
    const char* commonLabel;
};

const TableTexts kTables[] = {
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

constexpr int32_t kKinds[] = {kWord, kPhrase, kArgument};

// One row of the token counts: occurrences and rows per kind, then both combined.
void AppendCountRow(const std::string& lead, const std::string& table, int g) {
    AppendOutput(lead);
    double occurrences = 0, rows = 0;
    for (int32_t kind : kKinds) {
        double values[2];
        QueryRow(g == 0 ? KindTotalsSql(table, kind) : KindGroupTotalsSql(table, kind, g), 2,
                 values);
        AppendOutput(M9(values[0]));
        AppendOutput(M9(values[1]) + "     ");
        occurrences += values[0];
        rows += values[1];
    }
    AppendOutput(M9(occurrences));
    AppendOutput(M9(rows) + kEol);
}

double Count(const std::string& sql) {
    double value = 0;
    QueryRow(sql, 1, &value);
    return value;
}

}  // namespace

void DatabaseStats() {
    const ProjectInfo& p = gProject;
    const int n = p.incats;
    const std::tm now = LocalTimeNow();
    AppendOutput("Database Statistics  Project " + p.sname + "  " + DateText(now) + " " +
                 TimeText(now) + kEol + kEol);

    AppendOutput(std::string("Files read:") + kEol);
    std::string heading = kTen + "   Total";
    for (int g = 1; g <= n; ++g) heading += "   Grp" + S(g);
    AppendOutput(heading + kEol);
    AppendOutput(kTen);
    double groups[5];
    SQL_StatementMode(1, 1, 1, 1);
    QueryRow(TrainsizeRowSql(), 5, groups);
    SQL_StatementMode(1, 1, 1, 0);
    AppendOutput(M9(groups[0] + groups[1] + groups[2] + groups[3] + groups[4]));
    for (int g = 1; g <= n && g <= 5; ++g) AppendOutput(M9(groups[g - 1]));
    AppendOutput(std::string(kEol) + kEol);

    for (const TableTexts& t : kTables) {
        AppendOutput(std::string(t.title) + kEol);
        AppendOutput(std::string(t.heading) + kEol);
        AppendOutput(std::string("              Total  Unique        Total  Unique        Total  "
                                 "Unique        Total  Unique") +
                     kEol + kEol);
        AppendCountRow(" Total     ", t.table, 0);
        for (int g = 1; g <= n && g <= 5; ++g) AppendCountRow(" Group" + S(g) + "   ", t.table, g);
        AppendOutput(t.table == kTables[0].table ? std::string(kEol) + kEol : std::string(kEol));
    }

    AppendOutput("Number of rare tokens (occurs less than" + MaskedNumberText(p.rare, "* ###.#") +
                 " times per 1000):" + kEol);
    const double essays = Count(EssayTotalSql());
    for (const TableTexts& t : kTables) {
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            const double count = Count(RareCountSql(t.table, kKinds[i], essays, p.rare));
            total += count;
            AppendOutput(t.rareLabels[i] + M13(count) + kEol);
        }
        AppendOutput(t.rareLabels[3] + M13(total) + kEol + kEol);
    }

    AppendOutput("Number of common terms (occurs" + MaskedNumberText(p.common, "* #####") +
                 " times per 1000 or more):" + kEol);
    AppendOutput(kTables[0].commonLabel +
                 M9(Count(CommonCountSql(kUnstemmedTable, essays, p.common))) + kEol);
    AppendOutput(kTables[1].commonLabel +
                 M9(Count(CommonCountSql(kStemmedTable, essays, p.common))) + kEol + kEol);

    AppendOutput("Number of stop words: ");
    AppendOutput(M9(Count(StopWordCountSql())) + " (unstemmed)" + kEol);
}

}  // namespace tav

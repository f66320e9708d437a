#include "training/recompute_probabilities.h"

#include <odelix.h>

#include <cmath>

#include "project/checked_statement.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "text/number_text.h"
#include "training/scoring_options.h"
#include "ui/append_output.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {

namespace {

char CountLetter(int32_t model) {
    return model == 1 ? 'v' : 'w';
}

// "c1+c2+...+cn" for the model's count columns.
std::string CountSum(const RecomputeInputs& in) {
    std::string s;
    for (int32_t g = 1; g <= in.groups; ++g) {
        if (g > 1) s += "+";
        s += CountLetter(in.model) + std::to_string(g);
    }
    return s;
}

std::string TrainsizeSql(int32_t groups) {
    std::string sql = "SELECT ";
    for (int32_t g = 1; g <= groups; ++g) {
        if (g > 1) sql += ", ";
        sql += "g" + std::to_string(g);
    }
    return sql + " from trainsize";
}

std::string SelectionCountSql(const std::string& table, const std::string& condition,
                              const RecomputeInputs& in) {
    const std::string c = std::string(1, CountLetter(in.model));
    std::string sql = "SELECT count(" + c + "1)";
    for (int32_t g = 1; g <= in.groups; ++g) sql += ", sum(" + c + std::to_string(g) + ")";
    return sql + " FROM " + table + " WHERE " + condition;
}

std::string LowInfoCountSql(const std::string& table, const std::string& condition,
                            double lowinfo) {
    return "select count(vocab) FROM " + table + " WHERE " + condition + " and entropy >" +
           SignedNumberText(lowinfo);
}

RecomputeInputs CurrentInputs(double essays) {
    const ProjectInfo& p = gProject;
    const ScoringOptions& o = gScoringOptions;
    RecomputeInputs in;
    in.groups = p.incats;
    in.priors.assign(in.groups + 1, 0.0);
    for (int32_t g = 1; g <= in.groups && g < static_cast<int32_t>(p.priors.size()); ++g) {
        in.priors[g] = p.priors[g];
    }
    in.essays = essays;
    in.common = p.common;
    in.rare = p.rare;
    in.wkeep = p.wkeep;
    in.model = o.Model;
    in.stopWords = o.StopWords;
    in.commonWords = o.CommonWords;
    in.rareTokens = o.RareTokens;
    return in;
}

}  // namespace

const char* KindColumn(int32_t kind) {
    switch (kind) {
        case 2:
            return "isphrase";
        case 3:
            return "isarg";
        default:
            return "isword";
    }
}

std::string TokenTableForRecompute(int32_t stemmed) {
    return stemmed == 1 ? "stem" : "run1";
}

std::string TokenSelectionCondition(int32_t kind, const RecomputeInputs& in) {
    // The flag compared with 1: a server engine takes no integer as a truth value.
    std::string condition = std::string("( ") + KindColumn(kind) + "=1 )";
    const std::string frequency =
        "((1000* (" + CountSum(in) + ")/" + SignedNumberText(in.essays) + ")";
    if (in.stopWords == 0) condition += " AND (isstop<>1)";
    if (in.commonWords == 0)
        condition += " AND " + frequency + "<" + SignedNumberText(in.common) + ")";
    if (in.rareTokens == 0)
        condition += " AND " + frequency + ">" + SignedNumberText(in.rare) + ")";
    if (in.wkeep != 0) condition += " AND keep=1";
    return condition;
}

std::string ProbabilityUpdateSql(const std::string& table, const std::string& condition,
                                 const RecomputeInputs& in, double vocabulary,
                                 const std::vector<double>& columnSums) {
    const char c = CountLetter(in.model);
    std::string sql = "UPDATE " + table + " SET ";
    for (int32_t g = 1; g <= in.groups; ++g) {
        const std::string gs = std::to_string(g);
        const double s = g < static_cast<int32_t>(columnSums.size()) ? columnSums[g] : 0.0;
        if (in.model == 1) {
            sql += "p" + gs + "=(" + c + gs + "+1)/(" + UnsignedNumberText(s) + "+" +
                   SignedNumberText(vocabulary) + "), ";
        } else {
            sql += "p" + gs + "=(1 + " + c + gs + ")/(" + UnsignedNumberText(in.groups) + "+" +
                   UnsignedNumberText(s) + "), ";
        }
    }
    sql += "sum = 1000*(" + CountSum(in) + ")/" + SignedNumberText(in.essays);
    return sql + " WHERE " + condition;
}

std::string EntropyUpdateSql(const std::string& table, const std::string& condition,
                             const RecomputeInputs& in) {
    auto prior = [&](int32_t g) {
        const double p = g < static_cast<int32_t>(in.priors.size()) ? in.priors[g] : 0.0;
        return UnsignedNumberText(p) + "*p" + std::to_string(g);
    };
    // The natural logarithm: log on SQLite and MariaDB, ln on PostgreSQL (whose log is
    // decimal and would round differently).
    const std::string ln = NaturalLogFunction(CurrentEngine());
    std::string mixture = "(";
    for (int32_t g = 1; g <= in.groups; ++g) mixture += (g > 1 ? " +" : "") + prior(g);
    mixture += ")";
    std::string sql = "UPDATE " + table + " SET entropy =" +
                      SignedNumberText(std::log2(static_cast<double>(in.groups))) + " - ( ";
    for (int32_t g = 1; g <= in.groups; ++g) {
        if (g > 1) sql += " + ";
        sql += "((" + prior(g) + "/" + mixture + ")*" + ln + "(" + mixture + "/(" + prior(g) +
               "))/" + ln + "(2))";
    }
    sql += " ) WHERE " + condition;
    for (int32_t g = 1; g <= in.groups; ++g) sql += " AND (p" + std::to_string(g) + ">0.0)";
    return sql;
}

std::string VocabularyLine(int32_t kind, int32_t stemmed, double count) {
    std::string line = "Vocabulary size = " + UnsignedNumberText(count) + " ";
    if (stemmed != 1) line += "un";
    line += "stemmed";
    line += kind == 2 ? " phrases" : kind == 3 ? " arguments" : " words";
    return line + "\r\n";
}

bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode) {
    if (kind < 1 || kind == 4) kind = 1;
    const ScoringOptions& o = gScoringOptions;
    const std::string table = TokenTableForRecompute(o.Stemmed);
    const int32_t groups = gProject.incats;

    // A failed statement leaves the probabilities of an earlier state, or none: the caller is
    // told and stops rather than score or rank from them.
    auto failed = [mode](int32_t progress) {
        if (progress != 0) PROGRESS_SHUTDOWN(progress);
        // Condition-only calls come once per essay: the scoring run reports the failure.
        if (mode == 1) return false;
        Ws().MessageBox("Database error: the probabilities could not be recomputed.\r\n" +
                            TakeDatabaseFailure(),
                        "Tavolin", Buttons::Ok, Icon::Error);
        return false;
    };
    if (mode != 1) TakeDatabaseFailure();
    double essays = 0;
    if (!RunChecked(1, TrainsizeSql(groups))) return failed(0);
    if (FetchChecked(1)) {
        for (int32_t g = 1; g <= groups; ++g) essays += SQL_ResultColumnUInt(1, 1, g);
    } else if (DatabaseFailed()) {
        return failed(0);
    }
    if (essays == 0) {
        // Condition-only calls come once per essay and kind of a scoring run; the recomputation
        // before the run has said it already.
        if (mode != 1) {
            Ws().MessageBox("Database error. Nothing trained?", "Tavolin", Buttons::Ok, Icon::None);
        }
        return true;
    }

    const RecomputeInputs in = CurrentInputs(essays);
    condition = TokenSelectionCondition(kind, in);
    if (mode == 1) return true;

    const int32_t progress = PROGRESS_INIT(0, "Recomputing");
    if (!RunChecked(1, SelectionCountSql(table, condition, in))) return failed(progress);
    FetchChecked(1);
    if (DatabaseFailed()) return failed(progress);
    const double vocabulary = SQL_ResultColumnUInt(1, 1, 1);
    std::vector<double> sums(groups + 1, 0.0);
    for (int32_t g = 1; g <= groups; ++g) sums[g] = SQL_ResultColumnUInt(1, 1, g + 1);

    // Each update goes over the whole table at once: the progress window keeps answering.
    const bool updated = Ws().RunLongStep([&] {
        return RunChecked(1, ProbabilityUpdateSql(table, condition, in, vocabulary, sums)) &&
               RunChecked(1, EntropyUpdateSql(table, condition, in));
    });
    if (!updated) return failed(progress);
    PROGRESS_SHUTDOWN(progress);

    double shown = vocabulary;
    if (o.LowInfoTokens == 0) {
        if (!RunChecked(1, LowInfoCountSql(table, condition, gProject.lowinfo))) return failed(0);
        FetchChecked(1);
        if (DatabaseFailed()) return failed(0);
        shown = SQL_ResultColumnUInt(1, 1, 1);
    }
    AppendOutput(VocabularyLine(kind, o.Stemmed, shown));
    return true;
}

}  // namespace tav

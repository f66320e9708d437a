// SPDX-License-Identifier: Apache-2.0
#include "training/recompute_probabilities.h"

#include <odelix.h>

#include <cmath>
#include <map>

#include "project/checked_statement.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/essay_digest.h"
#include "training/scoring_options.h"
#include "training/store_sql.h"
#include "training/token_store.h"
#include "training/write_retry.h"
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

std::vector<std::string> ProbabilityExpressions(const RecomputeInputs& in, double vocabulary,
                                                const std::vector<double>& columnSums) {
    const char c = CountLetter(in.model);
    std::vector<std::string> p(in.groups + 1);
    for (int32_t g = 1; g <= in.groups; ++g) {
        const std::string gs = std::to_string(g);
        const double s = g < static_cast<int32_t>(columnSums.size()) ? columnSums[g] : 0.0;
        if (in.model == 1) {
            p[g] = "(" + std::string(1, c) + gs + "+1)/(" + UnsignedNumberText(s) + "+" +
                   SignedNumberText(vocabulary) + ")";
        } else {
            p[g] = "(1 + " + std::string(1, c) + gs + ")/(" + UnsignedNumberText(in.groups) + "+" +
                   UnsignedNumberText(s) + ")";
        }
    }
    p[0] = "1000*(" + CountSum(in) + ")/" + SignedNumberText(in.essays);
    return p;
}

namespace {

// "UPDATE table SET p1=…, …, sum = …": the head both forms of the update share.
std::string ProbabilitySetSql(const std::string& table, const RecomputeInputs& in,
                              const std::vector<std::string>& p) {
    std::string sql = "UPDATE " + table + " SET ";
    for (int32_t g = 1; g <= in.groups; ++g) sql += "p" + std::to_string(g) + "=" + p[g] + ", ";
    return sql + "sum = " + p[0];
}

}  // namespace

std::string ProbabilityUpdateSql(const std::string& table, const std::string& condition,
                                 const RecomputeInputs& in, double vocabulary,
                                 const std::vector<double>& columnSums) {
    const std::vector<std::string> p = ProbabilityExpressions(in, vocabulary, columnSums);
    return ProbabilitySetSql(table, in, p) + " WHERE " + condition;
}

std::string EntropyExpression(const RecomputeInputs& in, const std::vector<std::string>& p) {
    auto prior = [&](int32_t g) {
        const double pr = g < static_cast<int32_t>(in.priors.size()) ? in.priors[g] : 0.0;
        return UnsignedNumberText(pr) + "*" + p[g];
    };
    // Each logarithm is divided by the logarithm of 2, so its base cancels: log on SQLite
    // (decimal in its math functions) and MariaDB (natural), ln on PostgreSQL, as the stored
    // values have always been computed.
    const std::string ln = NaturalLogFunction(CurrentEngine());
    std::string mixture = "(";
    for (int32_t g = 1; g <= in.groups; ++g) mixture += (g > 1 ? " +" : "") + prior(g);
    mixture += ")";
    std::string sql = SignedNumberText(std::log2(static_cast<double>(in.groups))) + " - ( ";
    for (int32_t g = 1; g <= in.groups; ++g) {
        if (g > 1) sql += " + ";
        sql += "((" + prior(g) + "/" + mixture + ")*" + ln + "(" + mixture + "/(" + prior(g) +
               "))/" + ln + "(2))";
    }
    return sql + " )";
}

std::string EntropyUpdateSql(const std::string& table, const std::string& condition,
                             const RecomputeInputs& in) {
    std::vector<std::string> columns(in.groups + 1);
    for (int32_t g = 1; g <= in.groups; ++g) columns[g] = "p" + std::to_string(g);
    std::string sql = "UPDATE " + table + " SET entropy =" + EntropyExpression(in, columns) +
                      " WHERE " + condition;
    for (int32_t g = 1; g <= in.groups; ++g) sql += " AND (p" + std::to_string(g) + ">0.0)";
    return sql;
}

std::string CombinedUpdateSql(const std::string& table, const std::string& condition,
                              const RecomputeInputs& in, double vocabulary,
                              const std::vector<double>& columnSums) {
    const std::vector<std::string> p = ProbabilityExpressions(in, vocabulary, columnSums);
    std::string sql = ProbabilitySetSql(table, in, p);
    // EntropyExpression's operations in its order, on x<g> = prior(g) * p<g> and their sum m
    // (the mixture), which its text forms again at every use.
    const std::string ln = NaturalLogFunction(CurrentEngine());
    std::string priors = "SELECT ";
    std::string mixture;
    std::string terms;
    for (int32_t g = 1; g <= in.groups; ++g) {
        const std::string x = "x" + std::to_string(g);
        const double pr = g < static_cast<int32_t>(in.priors.size()) ? in.priors[g] : 0.0;
        priors += (g > 1 ? ", " : "") + UnsignedNumberText(pr) + "*(" + p[g] + ") AS " + x;
        mixture += (g > 1 ? " +" : "") + x;
        if (g > 1) terms += " + ";
        terms += "((" + x + "/m)*" + ln + "(m/(" + x + "))/" + ln + "(2))";
    }
    std::string columns;
    for (int32_t g = 1; g <= in.groups; ++g) columns += "x" + std::to_string(g) + ", ";
    const std::string entropy =
        "(SELECT " + SignedNumberText(std::log2(static_cast<double>(in.groups))) + " - ( " + terms +
        " ) FROM (SELECT " + columns + mixture + " AS m FROM (" + priors + ") LIMIT 1) LIMIT 1)";
    sql += ", entropy = CASE WHEN ";
    for (int32_t g = 1; g <= in.groups; ++g)
        sql += (g > 1 ? " AND " : "") + std::string("(") + p[g] + ")>0.0";
    sql += " THEN " + entropy + " ELSE entropy END";
    return sql + " WHERE " + condition;
}

std::string VocabularyLine(int32_t kind, int32_t stemmed, double count) {
    std::string line = "Vocabulary size = " + UnsignedNumberText(count) + " ";
    if (stemmed != 1) line += "un";
    line += "stemmed";
    line += kind == 2 ? " phrases" : kind == 3 ? " arguments" : " words";
    return line + "\r\n";
}

namespace {

// What a recomputation of one table and kind would send, read from the counts as they stand.
struct Plan {
    std::string table;
    int32_t kind = 1;
    std::string condition;
    double vocabulary = 0;
    std::vector<std::string> updates;  // sent in order
    std::string inputs;  // digest of the updates: every input the probabilities depend on
    std::vector<std::string> computed;  // sum, p1..pn, entropy as expressions of the counts
};

// Reads the essay count; 0 when nothing is trained. False when the query failed.
bool ReadEssays(int32_t groups, double& essays) {
    essays = 0;
    if (!RunChecked(kStmt, TrainsizeSql(groups))) return false;
    if (FetchChecked(kStmt)) {
        for (int32_t g = 1; g <= groups; ++g) essays += SQL_ResultColumnUInt(kDb, kStmt, g);
    }
    return !DatabaseFailed();
}

// The plan for the kind under the current options, from the essay count `essays` (not 0),
// without reading the counts: its inputs name everything but the vocabulary and the column
// sums, which the counts version and the selection fix.
void PlanInputs(int32_t kind, double essays, Plan& plan) {
    const RecomputeInputs in = CurrentInputs(essays);
    plan.table = TokenTableForRecompute(gScoringOptions.Stemmed);
    plan.kind = kind;
    plan.condition = TokenSelectionCondition(kind, in);
    plan.inputs = EssayDigest(ProbabilityUpdateSql(plan.table, plan.condition, in, 0, {}) + "\n" +
                              EntropyUpdateSql(plan.table, plan.condition, in));
}

// Completes the plan from the counts: the vocabulary, the column sums and the statements.
bool ReadSums(double essays, Plan& plan) {
    const RecomputeInputs in = CurrentInputs(essays);
    if (!RunChecked(kStmt, SelectionCountSql(plan.table, plan.condition, in))) return false;
    FetchChecked(kStmt);
    if (DatabaseFailed()) return false;
    plan.vocabulary = SQL_ResultColumnUInt(kDb, kStmt, 1);
    std::vector<double> sums(in.groups + 1, 0.0);
    for (int32_t g = 1; g <= in.groups; ++g) sums[g] = SQL_ResultColumnUInt(kDb, kStmt, g + 1);
    if (CurrentEngine() == Engine::Sqlite) {
        plan.updates = {CombinedUpdateSql(plan.table, plan.condition, in, plan.vocabulary, sums)};
    } else {
        plan.updates = {ProbabilityUpdateSql(plan.table, plan.condition, in, plan.vocabulary, sums),
                        EntropyUpdateSql(plan.table, plan.condition, in)};
    }
    plan.computed = ProbabilityExpressions(in, plan.vocabulary, sums);
    std::vector<std::string> p(plan.computed);
    for (int32_t g = 1; g <= in.groups; ++g) p[g] = "(" + p[g] + ")";
    plan.computed.push_back(EntropyExpression(in, p));
    return true;
}

// The rows of `table` as readers see them when the stored probabilities of the plans' kinds are
// stale: each row in a plan's selection gets sum, p1..pn and entropy computed by the query with
// the recomputation's own expressions (so the engine's arithmetic gives the very numbers an
// update would store); every other column and row as stored.
std::string ComputedTable(const std::string& table, const std::vector<Plan>& plans) {
    const int32_t groups = gProject.incats;
    auto column = [&](const std::string& name, std::size_t at) {
        std::string sql = "CASE";
        for (const Plan& plan : plans) {
            if (at < plan.computed.size() && !plan.computed[at].empty())
                sql += " WHEN " + plan.condition + " THEN " + plan.computed[at];
        }
        return sql + " ELSE " + name + " END AS " + name;
    };
    std::string sql =
        "(SELECT Vocab, v1, v2, v3, v4, v5, w1, w2, w3, w4, w5, isword, isphrase, "
        "isarg, isstop, keep, " +
        table + ".rowid AS rowid, " + column("sum", 0);
    for (int32_t g = 1; g <= 5; ++g) {
        const std::string name = "p" + std::to_string(g);
        sql += ", " + (g <= groups ? column(name, g) : name);
    }
    return sql + ", " + column("entropy", groups + 1) + " FROM " + table + ") " + table;
}

// The FROM texts that a reading snapshot uses instead of the tables (none: the tables).
std::map<std::string, std::string>& ComputedFroms() {
    static std::map<std::string, std::string> froms;
    return froms;
}

// 1 when the stored probabilities of the plan's table and kind were computed with exactly its
// inputs from the counts as they stand (the vocabulary they had is then put in the plan), 0 when
// not (or the database keeps no stamps), -1 when the query failed. One statement, so that the
// version and the stamp agree.
int StampCurrent(Plan& plan) {
    if (!Accepted(RunStatement(kStmt, ModelProbeSql()))) {
        TakeDatabaseFailure();  // an old database opened read-only: nothing is stamped
        return 0;
    }
    double vocabulary = 0;
    const int found = QueryRow(StampCurrentSql(plan.table, plan.kind, plan.inputs), 1, &vocabulary);
    if (found == 1) plan.vocabulary = vocabulary;
    return found;
}

// The recomputation as one write transaction, redone whole after a transient refusal; `plan`
// is read again under the writer lock, so that it matches the counts the updates meet.
bool RecomputeInTransaction(int32_t kind, int32_t groups, Plan& plan, DatabaseFailure& failure) {
    return RunWriteTransaction(
        Writes::Probabilities,
        [&] {
            double essays = 0;
            if (!ReadEssays(groups, essays) || essays == 0) return false;
            PlanInputs(kind, essays, plan);
            const int current = StampCurrent(plan);
            if (current != 0) return current == 1;
            if (!ReadSums(essays, plan)) return false;
            return Ws().RunLongStep([&] {
                for (const std::string& update : plan.updates) {
                    if (!RunChecked(kStmt, update)) return false;
                }
                return true;
            }) && RunChecked(kStmt, StampClearSql(plan.table, kind)) &&
                   RunChecked(kStmt, StampWriteSql(plan.table, kind, plan.inputs, plan.vocabulary));
        },
        failure);
}

}  // namespace

bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode) {
    if (kind < 1 || kind == 4) kind = 1;
    const ScoringOptions& o = gScoringOptions;
    const int32_t groups = gProject.incats;

    // A failed statement leaves the probabilities of an earlier state, or none: the caller is
    // told and stops rather than score or rank from them.
    auto failed = [mode](int32_t progress, const std::string& message = TakeDatabaseFailure()) {
        if (progress != 0) PROGRESS_SHUTDOWN(progress);
        // Condition-only calls come once per essay: the scoring run reports the failure.
        if (mode == 1) return false;
        Ws().MessageBox("Database error: the probabilities could not be recomputed.\r\n" + message,
                        "Tavolin", Buttons::Ok, Icon::Error);
        return false;
    };
    if (mode != 1) TakeDatabaseFailure();
    double essays = 0;
    if (!ReadEssays(groups, essays)) return failed(0);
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
    Plan plan;
    PlanInputs(kind, essays, plan);
    // Probabilities computed from these very counts with these very inputs are not computed
    // again: only a counts change or other inputs make them stale.
    const int current = StampCurrent(plan);
    if (current < 0) return failed(progress);
    bool stale = false;
    DatabaseFailure failure;
    if (current == 0 && !RecomputeInTransaction(kind, groups, plan, failure)) {
        stale = true;
        // A writer is told the database's reason. A reader (no right to write, a read-only
        // file) leaves them as they are: the scoring that follows sees the stale stamp in its
        // snapshot and computes them as it reads.
        if (mode != kRecomputeForReading) return failed(progress, failure.message);
        if (!ReadSums(essays, plan)) return failed(progress);
    }
    PROGRESS_SHUTDOWN(progress);

    double shown = plan.vocabulary;
    if (o.LowInfoTokens == 0) {
        const std::string from =
            current == 0 && stale ? ComputedTable(plan.table, {plan}) : plan.table;
        const std::string lowInfo = LowInfoCountSql(from, plan.condition, gProject.lowinfo);
        if (!RunChecked(kStmt, lowInfo)) return failed(0);
        FetchChecked(kStmt);
        if (DatabaseFailed()) return failed(0);
        shown = SQL_ResultColumnUInt(kDb, kStmt, 1);
    }
    condition = plan.condition;
    AppendOutput(VocabularyLine(kind, o.Stemmed, shown));
    return true;
}

std::string ModelFrom(const std::string& table) {
    const auto it = ComputedFroms().find(table);
    return it == ComputedFroms().end() ? table : it->second;
}

ModelReading::~ModelReading() {
    ComputedFroms().clear();
}

bool ModelReading::Check(const std::vector<int32_t>& kinds) {
    ComputedFroms().clear();
    const int32_t groups = gProject.incats;
    double essays = 0;
    if (!ReadEssays(groups, essays)) return false;
    if (essays == 0) return true;  // the scorers find nothing to read either way
    std::vector<Plan> stale;
    for (int32_t kind : kinds) {
        Plan plan;
        PlanInputs(kind, essays, plan);
        const int current = StampCurrent(plan);
        if (current < 0) return false;
        if (current == 1) continue;
        if (!ReadSums(essays, plan)) return false;
        stale.push_back(std::move(plan));
    }
    if (!stale.empty()) {
        computed_ = true;
        ComputedFroms()[stale.front().table] = ComputedTable(stale.front().table, stale);
    }
    return true;
}

}  // namespace tav

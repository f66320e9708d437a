// SPDX-License-Identifier: Apache-2.0
#include "training/recompute_probabilities.h"

#include <odelix.h>

#include <cmath>
#include <map>

#include "project/checked_statement.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/essay_digest.h"
#include "training/scoring_options.h"
#include "training/token_store.h"
#include "training/write_retry.h"
#include "ui/append_output.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {

namespace {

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
    double countsVersion = 0;          // of the kind, read in the snapshot the sums come from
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
void PlanInputs(int32_t kind, double essays, const std::string& table, Plan& plan) {
    const RecomputeInputs in = CurrentInputs(essays);
    plan.table = table;
    plan.kind = kind;
    plan.condition = TokenSelectionCondition(kind, in);
    plan.inputs = EssayDigest(ProbabilityUpdateSql(plan.table, plan.condition, in, 0, {}) + "\n" +
                              EntropyUpdateSql(plan.table, plan.condition, in));
}

// Completes the plan from the counts: the vocabulary, the column sums and the statements.
bool ReadSums(double essays, Plan& plan) {
    const RecomputeInputs in = CurrentInputs(essays);
    if (QueryRow(KindCountsVersionSql(plan.kind), 1, &plan.countsVersion) != 1) return false;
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
    std::vector<ComputedSelection> selections;
    for (const Plan& plan : plans) selections.push_back({plan.condition, plan.computed});
    return ComputedTableSql(table, gProject.incats, selections);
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
            PlanInputs(kind, essays, plan.table, plan);
            const int current = StampCurrent(plan);
            if (current != 0) return current == 1;
            if (!ReadSums(essays, plan)) return false;
            return Ws().RunLongStep([&] {
                for (const std::string& update : plan.updates) {
                    if (!RunChecked(kStmt, update)) return false;
                }
                return true;
            }) && RunChecked(kStmt, StampClearSql(plan.table, kind)) &&
                   RunChecked(kStmt, StampWriteSql(plan.table, kind, plan.inputs, plan.vocabulary,
                                                   static_cast<int64_t>(plan.countsVersion)));
        },
        failure);
}

}  // namespace

std::string RecomputeTable() {
    return TokenTableForRecompute(gScoringOptions.Stemmed);
}

bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode) {
    return RecomputeProbabilities(condition, kind, mode, RecomputeTable());
}

bool RecomputeProbabilities(std::string& condition, int32_t& kind, int32_t mode,
                            const std::string& table) {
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
    PlanInputs(kind, essays, table, plan);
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
    AppendOutput(VocabularyLine(kind, table == kStemmedTable ? 1 : 0, shown));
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
        PlanInputs(kind, essays, RecomputeTable(), plan);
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

// SPDX-License-Identifier: Apache-2.0
#include "commands/score_next_loop.h"

#include <cmath>
#include <cstdio>

#include "commands/quiet_window_system.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/agreement.h"
#include "sources/essay_source.h"
#include "training/assignment.h"
#include "training/assignment_journal.h"
#include "training/essay_file.h"
#include "training/scoring_options.h"
#include "training/token_store.h"

namespace tav {
namespace {

// How little the accuracy may move over the last estimates for the hint to say stop.
constexpr double kSettledMove = 0.01;
// Counts the newest estimate too, and is also the least number of essays graded before the hint
// can appear.
constexpr std::size_t kSettledEstimates = 4;

// `format` must take exactly one double; text beyond the buffer is cut off.
std::string Figure(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// With 0.82 now, 0.80 before, scale 100 and "%+.1f" this gives " (+2.0)". Empty when either figure
// is unknown.
std::string Trend(const std::optional<double>& now, const std::optional<double>& before,
                  double scale, const char* format) {
    if (!now || !before) return "";
    return " (" + Figure(format, (*now - *before) * scale) + ")";
}

}  // namespace

// Fills the pool, draws the held-out sample, resets the session's counters and makes the first
// ranking, whose estimate is the baseline for later ones.
bool ScoreNextLoop::Start(const std::string& folder, RankStrategy strategy, std::string& why) {
    strategy_ = strategy;
    const std::string from = folder.empty() ? gProject.path2new : folder;
    folder_ = from;
    if (from.empty()) {
        why = "the project names no folder of new essays";
        return false;
    }
    std::vector<std::string> unread;
    if (!ReadEssayPool(from, pool_, unread)) {
        why = "the folder " + from + " cannot be listed";
        return false;
    }
    QuietWindowSystem quiet(Ws());
    double trained[3] = {};
    // A negative result is a failed query. No row at all leaves the zeros in place and is reported
    // below as nothing trained.
    if (QueryRow(TrainedKindsSql(), 3, trained) < 0) {
        why = "the database cannot be read";
        return false;
    }
    if (trained[0] == 0) {
        why = "nothing is trained yet: train words first";
        return false;
    }
    if (!DropTrainedEssays(pool_)) {
        why = "the database cannot tell which essays are trained";
        return false;
    }
    // The held-out sample: every k-th essay of each group's trial folder, so that each group
    // keeps its share.
    heldOut_.clear();
    heldOutGroups_.clear();
    // Indexed by group number from 1, so slot 0 stays empty. Groups without an entry in path2trial
    // simply add no essays.
    std::vector<std::vector<PoolEssay>> trial(gProject.incats + 1);
    std::size_t total = 0;
    for (int32_t g = 1; g <= gProject.incats; ++g) {
        if (g >= static_cast<int32_t>(gProject.path2trial.size())) break;
        std::vector<std::string> skipped;
        if (!gProject.path2trial[g].empty())
            ReadEssayPool(gProject.path2trial[g], trial[g], skipped);
        total += trial[g].size();
    }
    // Rounded up, so that the sample stays near the limit: were the limit 100, 250 essays would
    // give a step of 3. Each group is sampled from its first essay, so a group of 7 gives essays
    // 0, 3 and 6, and a small group still gives one.
    const std::size_t step =
        total > kHeldOutEssays ? (total + kHeldOutEssays - 1) / kHeldOutEssays : 1;
    for (int32_t g = 1; g <= gProject.incats; ++g) {
        for (std::size_t i = 0; i < trial[g].size(); i += step) {
            heldOut_.push_back(std::move(trial[g][i]));
            heldOutGroups_.push_back(g);
        }
    }
    graded_ = 0;
    std::vector<Assignment> earlier;
    // Assignments journalled by earlier sessions can be undone too, so they count here, while
    // graded_ and assigned_ cover this session alone.
    undoable_ = ReadAssignments(AssignmentJournalPath(), earlier) ? earlier.size() : 0;
    estimates_.clear();
    assigned_.clear();
    return Rerank(why);
}

// Ranks the pool and then scores the held-out essays on the same snapshot, so ranking and estimate
// rest on the same counts. Each success adds one estimate, after an undo as well.
bool ScoreNextLoop::Rerank(std::string& why) {
    QuietWindowSystem quiet(Ws());
    if (!RankEssayPool(pool_, strategy_, 0, snapshot_, scored_, ranked_)) {
        why = "the database failed while the essays were scored";
        return false;
    }
    PoolScores held;
    ScorePool(heldOut_, snapshot_, held);
    ConfusionCounts table(snapshot_.Groups());
    for (std::size_t i = 0; i < heldOut_.size(); ++i) {
        table.Add(heldOutGroups_[i], PredictedGroup(held.scores[i]));
    }
    const AgreementFigures figures = ComputeAgreement(table);
    // Added even when there are no held-out essays; EstimateLine recognises that by the count of
    // 0.
    estimates_.push_back({static_cast<int64_t>(heldOut_.size()), figures.accuracy, figures.qwk});
    return true;
}

// `e` must come from the current ranking: its index points into pool_, which shifts with each
// Assign or Undo.
std::vector<EvidenceSpan> ScoreNextLoop::Evidence(const RankedEssay& e) const {
    return EssayEvidence(pool_[e.index].text, snapshot_, e.predicted, e.runnerUp);
}

bool ScoreNextLoop::Assign(std::size_t rank, int32_t group, std::string& why) {
    if (rank >= ranked_.size()) {
        why = "no essay is chosen";
        return false;
    }
    // `rank` is a place in the ranking, not in the pool, so it is translated before anything
    // changes.
    const std::size_t index = ranked_[rank].index;
    AssignResult result;
    {
        QuietWindowSystem quiet(Ws());
        // A refused assignment returns before the pool and the counters change, so the ranking on
        // show still holds.
        if (!AssignEssay(pool_[index].path, group, false, result, why)) return false;
    }
    assigned_.push_back(std::move(pool_[index]));
    pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(index));
    ++graded_;
    ++undoable_;
    // False from here means that the new ranking failed; the essay is already assigned and can be
    // undone.
    return Rerank(why);
}

// Reorders the scores kept from the last Rerank, without reading the database or adding an
// estimate.
bool ScoreNextLoop::Restrategise(RankStrategy strategy, std::string& why) {
    strategy_ = strategy;
    ranked_ = RankEssays(scored_.scores, scored_.telling, strategy_, 0);
    why.clear();
    return true;
}

bool ScoreNextLoop::Undo(std::string& why) {
    std::string undone, source;
    {
        QuietWindowSystem quiet(Ws());
        if (!UndoLastAssignment(undone, why, &source)) return false;
    }
    if (undoable_ > 0) --undoable_;
    PoolEssay essay;
    // assigned_ is a stack whose top matches the journal's last entry. Once it is empty, undo
    // reaches into earlier sessions, and graded_ no longer goes down.
    if (!assigned_.empty()) {
        essay = std::move(assigned_.back());
        assigned_.pop_back();
        --graded_;
    } else if (source.rfind(folder_, 0) == 0 && ReadEssayFile(source, essay.bytes)) {
        // Assigned before this session, from this pool: it is one to score again.
        essay.text = essay.bytes;
        // The path is set only if the text could be extracted; an essay left without one is not
        // put back into the pool.
        if (ToEssayText(source, essay.text, gProject.text)) essay.path = source;
    }
    if (!essay.path.empty()) {
        // Back into the pool at its place in path order.
        auto at = pool_.begin();
        while (at != pool_.end() && at->path < essay.path) ++at;
        pool_.insert(at, std::move(essay));
    }
    return Rerank(why);
}

bool ScoreNextLoop::EstimateSettled() const {
    if (graded_ < static_cast<int32_t>(kSettledEstimates) ||
        estimates_.size() < kSettledEstimates) {
        return false;
    }
    // Accuracy is a fraction, so starting from 1 and 0 lets the first value set both bounds.
    // Estimates of 0.800, 0.804, 0.808 and 0.806 span 0.008 and count as settled.
    double low = 1, high = 0;
    for (std::size_t i = estimates_.size() - kSettledEstimates; i < estimates_.size(); ++i) {
        // One estimate without an accuracy in the window is enough to withhold the hint.
        if (!estimates_[i].accuracy) return false;
        low = std::min(low, *estimates_[i].accuracy);
        high = std::max(high, *estimates_[i].accuracy);
    }
    return high - low < kSettledMove;
}

std::string ScoreNextLoop::EstimateLine() const {
    std::string line = "Graded " + std::to_string(graded_) + (graded_ == 1 ? " essay" : " essays") +
                       " this session.";
    if (estimates_.empty() || estimates_.back().essays == 0) {
        return line + " No trial essays to estimate the accuracy on.";
    }
    const HeldOutEstimate& now = estimates_.back();
    // Null after the first ranking, when there is nothing to compare with and the trends are left
    // out.
    const HeldOutEstimate* before =
        estimates_.size() > 1 ? &estimates_[estimates_.size() - 2] : nullptr;
    line += " Held-out estimate (" + std::to_string(now.essays) + " trial essays): accuracy ";
    line += now.accuracy ? Figure("%.1f %%", *now.accuracy * 100) : std::string("-");
    if (before) line += Trend(now.accuracy, before->accuracy, 100, "%+.1f");
    line += ", QWK ";
    line += now.qwk ? Figure("%.3f", *now.qwk) : std::string("-");
    if (before) line += Trend(now.qwk, before->qwk, 1, "%+.3f");
    line += ".";
    if (EstimateSettled()) {
        line += " The estimate has stopped moving: grading more is unlikely to help.";
    }
    return line;
}

}  // namespace tav

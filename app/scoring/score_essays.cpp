// SPDX-License-Identifier: Apache-2.0
#include "scoring/score_essays.h"

#include <odelix.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "project/checked_statement.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/error_list.h"
#include "scoring/essay_prefetch.h"
#include "scoring/essay_scoring.h"
#include "scoring/essay_tokens.h"
#include "scoring/run_record.h"
#include "scoring/run_report.h"
#include "scoring/scorer_explanation.h"
#include "scoring/scoring_log.h"
#include "scoring/scoring_snapshot.h"
#include "sources/essay_source.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/essay_file.h"
#include "training/recompute_probabilities.h"
#include "training/token_store.h"
#include "training/untrain_files.h"
#include "ui/append_output.h"
#include "ui/progress.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Carries a scoring from the options dialog to its report. ScoreEssays lets the hook fill
// gScoringOptions, RecomputeForScoring refreshes probabilities and opens the hold, and then
// ScoreOneEssay or ScoreSet takes over. ScoreSet loads a snapshot, which ends the hold, and scores
// essays from it on several threads; the calling thread alone updates the table, run record, log
// and error list, in essay order. Database failures are not thrown: they stay noted until
// DatabaseFailed is asked, and ReportStoppedRun then tells the user.
ScoringOptionsDialogHook& DialogHook() {
    static ScoringOptionsDialogHook hook;
    return hook;
}

// One essay of a set run: where to read it, how the log and the error list name it, and which
// kinds its training covered (Trial and New essays: all).
struct Essay {
    std::string readPath;
    std::string logName;
    KindFlags kinds = kAllKinds;
};

// Trial and New: the ordinary files of the folder, by name so that runs repeat exactly. A folder
// that is not set, cannot be read or holds no essay leaves `problem` saying so.
std::vector<Essay> FolderEssays(const std::string& folder, std::string& problem) {
    std::vector<Essay> essays;
    // A folder of blanks only, or one without any slash, counts as not set and is never opened.
    if (folder.find_first_not_of(' ') == std::string::npos ||
        folder.find('/') == std::string::npos) {
        problem = "is not set";
        return essays;
    }
    const std::string base = WithSlash(folder);
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing. An error ends the loop, and
    // the names found up to then are dropped below, so a folder is never scored in part.
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end;
         it.increment(ec)) {
        // A code of its own: an entry whose type cannot be read is passed over without ending the
        // listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    if (ec) {
        problem = base + " cannot be read: " + ec.message();
        return essays;
    }
    // An empty folder is noted but is no early exit; the caller gets an empty list and still
    // prints the group's row.
    if (names.empty()) problem = base + " holds no essay";
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) essays.push_back({base + name, name, kAllKinds});
    return essays;
}

// "The trial folder of group 2 ..." or "The folder of new essays ...".
std::string FolderProblemLine(int32_t what, int32_t group, const std::string& problem) {
    const std::string folder = what == kScoreNew
                                   ? "The folder of new essays"
                                   : "The trial folder of group " + std::to_string(group);
    return folder + " " + problem + "; its essays were not scored.\r\n";
}

// Train: the group's trained files, on statement 2, whose result survives the statements that
// recomputation and the scorers send on statement 1 between two fetches. A statement or fetch
// that fails is recorded (checked_statement.h) and lists no file.
class TrainedFiles {
  public:
    explicit TrainedFiles(int32_t group) {
        if (!RunChecked(kFilesStmt, TrainedFileCountSql(group))) return;
        if (FetchChecked(kFilesStmt))
            count_ = static_cast<int32_t>(SQL_ResultColumnUInt(kDb, kFilesStmt, 1));
        if (DatabaseFailed()) return;
        WideTextColumns wide(kLongestPath);
        if (!RunChecked(kFilesStmt, TrainedFilesSql(group))) return;
        hasRow_ = FetchRow(kFilesStmt, -1);
    }
    int32_t Count() const { return count_; }
    std::vector<Essay> All() {
        std::vector<Essay> all;
        for (Essay essay; Next(essay);) all.push_back(essay);
        return all;
    }
    bool Next(Essay& essay) {
        if (!first_) hasRow_ = FetchRow(kFilesStmt);
        first_ = false;
        if (!hasRow_) return false;
        essay.readPath = ColumnToken(kFilesStmt, 1);
        essay.logName = essay.readPath;
        for (int32_t k = 1; k <= 3; ++k)
            essay.kinds[k] = SQL_ResultColumnSInt(kDb, kFilesStmt, k + 1);
        return true;
    }

  private:
    static constexpr int32_t kFilesStmt = 2;
    int32_t count_ = 0;
    bool first_ = true;
    bool hasRow_ = false;
};

std::string ProgressStatus(int32_t k, int32_t count, int32_t group, int32_t groups) {
    return "Working on file " + UnsignedNumberText(k) + " of " + SignedNumberText(count) +
           " in set " + UnsignedNumberText(group) + " of" + SignedNumberText(groups);
}

// A set run's essays group by group, listed before the recomputation so that they can be read
// ahead while it runs.
struct SetEssays {
    std::vector<std::vector<Essay>> groups;  // [l] for the observed groups 1..
    std::vector<int32_t> counts;             // what the progress counts against
    std::vector<std::string> problems;       // a folder that could not be listed
    std::vector<std::size_t> firsts;         // [l]: the place of the group's first essay
};

SetEssays ListSetEssays() {
    const ProjectInfo& p = gProject;
    const int32_t what = gScoringOptions.What;
    const int32_t observedGroups = what == kScoreNew ? 1 : p.incats;
    SetEssays set;
    set.groups.resize(observedGroups + 1);
    set.counts.assign(observedGroups + 1, 0);
    set.problems.resize(observedGroups + 1);
    set.firsts.assign(observedGroups + 2, 0);
    for (int32_t l = 1; l <= observedGroups; ++l) {
        if (what == kScoreTrain) {
            TrainedFiles trained(l);
            set.counts[l] = trained.Count();
            set.groups[l] = trained.All();
        } else {
            const std::string& folder =
                what == kScoreNew
                    ? p.path2new
                    : (l < static_cast<int32_t>(p.path2trial.size()) ? p.path2trial[l] : "");
            set.groups[l] = FolderEssays(folder, set.problems[l]);
            set.counts[l] = static_cast<int32_t>(set.groups[l].size());
        }
        set.firsts[l + 1] = set.firsts[l] + set.groups[l].size();
    }
    // The list is read whole: nothing keeps the statement open through the recomputation.
    if (what == kScoreTrain) SQL_CloseStatement(kDb, 2);  // TrainedFiles' statement
    return set;
}

std::unique_ptr<EssayPrefetch> StartPrefetch(const SetEssays& set) {
    const ScoringOptions& o = gScoringOptions;
    std::vector<EssayPrefetch::Item> items;
    for (std::size_t l = 1; l < set.groups.size(); ++l) {
        for (const Essay& essay : set.groups[l]) items.push_back({essay.readPath, essay.kinds});
    }
    // The kinds as the recomputation settles them (words when none is coded).
    const bool none = !o.Words && !o.Phrases && !o.Arguments;
    const std::array<bool, 4> coded{false, o.Words != 0 || none, o.Phrases != 0, o.Arguments != 0};
    return std::make_unique<EssayPrefetch>(std::move(items), ScoringTable(), coded);
}

// Threads kept for the whole run, so that a chunk of essays costs no thread start.
class ChunkWorkers {
  public:
    ChunkWorkers() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned t = 1; t < cores; ++t) threads_.emplace_back([this] { Loop(); });
    }
    ~ChunkWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    ChunkWorkers(const ChunkWorkers&) = delete;
    ChunkWorkers& operator=(const ChunkWorkers&) = delete;

    // job(i) for every i in [from, to), on every thread and this one; returns when all are done.
    void Run(std::size_t from, std::size_t to, const std::function<void(std::size_t)>& job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            next_ = from;
            to_ = to;
            busy_ = threads_.size();
            ++generation_;
        }
        wake_.notify_all();
        for (std::size_t i; (i = next_++) < to;) job(i);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
    }

  private:
    void Loop() {
        std::size_t seen = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            const std::function<void(std::size_t)>& job = *job_;
            const std::size_t to = to_;
            lock.unlock();
            for (std::size_t i; (i = next_++) < to;) job(i);
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::atomic<std::size_t> next_{0};
    std::size_t to_ = 0;
    std::size_t busy_ = 0;
    std::size_t generation_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Essays scored together, on every core; the run then takes their results in order.
constexpr std::size_t kChunk = 64;

struct Scored {
    bool read = false;
    GroupScores scores;
    ScoringSnapshot::WordEvidence evidence = {};
};

// Essays [from, to) of a group whose first essay is at place `first` of the prefetch.
std::vector<Scored> ScoreChunk(const ScoringSnapshot& snapshot, const std::vector<Essay>& essays,
                               std::size_t from, std::size_t to, EssayPrefetch* prefetch,
                               std::size_t first, ChunkWorkers& workers) {
    std::vector<Scored> out(to - from);
    const bool evidence = EssayEvidenceWanted();
    workers.Run(from, to, [&](std::size_t i) {
        const std::unique_ptr<PreparedEssay> ready =
            prefetch ? prefetch->Take(first + i, snapshot.Table(), snapshot.Coded()) : nullptr;
        if (ready) {
            out[i - from] = {true, snapshot.Score(*ready, essays[i].kinds)};
            if (evidence) out[i - from].evidence = snapshot.Evidence(*ready);
            return;
        }
        std::string text;
        if (!ReadEssayFile(essays[i].readPath, text) ||
            !ToEssayText(essays[i].readPath, text, gProject.text))
            return;
        out[i - from] = {true, snapshot.Score(text, essays[i].kinds)};
        if (evidence) out[i - from].evidence = snapshot.Evidence(text);
    });
    return out;
}

bool ScoreOneEssay() {
    const ScoringOptions& o = gScoringOptions;
    std::string revealing;
    ExplainedTokens().clear();
    GroupScores scores = ScoreEssayText(o.OneEssayText, 1, kAllKinds, revealing);
    if (o.Model != kModelMultinomial) ZapVocabularies();
    if (DatabaseFailed()) {
        ReportStoppedRun();
        return false;
    }
    NormaliseScores(scores);
    OneEssayRecord record{gProject.incats,        o,  OptionSummary(o, gProject),
                          OneEssayWinner(scores), {}, revealing,
                          ExplainedTokens()};
    for (std::size_t g = 1; g < scores.size(); ++g) {
        record.probabilities.push_back(static_cast<double>(scores[g]));
    }
    RecordOneEssay(record);
    AppendOutput(OneEssayReport(scores, record.winner, revealing, o.OneEssayText));
    return true;
}

std::string UnreadableReport(const std::vector<std::string>& paths) {
    std::string s = "Could not read" + SignedNumberText(static_cast<double>(paths.size())) +
                    " essay files; they were not scored:\r\n";
    for (const std::string& path : paths) s += "   " + path + "\r\n";
    return s + "\r\n";
}

// True when every listed essay was read and, when asked for, the scoring log written. `hold`
// keeps the tables still until the snapshot is read; the essays are then scored from memory
// while other users go on.
bool ScoreSet(std::optional<ScoringHold>& hold, SetEssays& set,
              std::unique_ptr<EssayPrefetch>& prefetch) {
    const ProjectInfo& p = gProject;
    const ScoringOptions& o = gScoringOptions;
    const int32_t groups = p.incats;
    const int32_t what = o.What;

    const std::string summary = OptionSummary(o, p);
    AppendOutput(ResultsHeading(summary, o));
    BeginScoringRunRecord(what, groups, o, summary);

    MisclassificationList errors;
    errors.capacity = o.ShowErrors ? kMaxListedErrors : 1;
    // New essays have no observed group, so nothing can be misclassified.
    const bool collectErrors = o.ShowErrors == 1 && what != kScoreNew;
    const std::string logPath = ScoringLogPath(p, what);
    std::optional<ScoringLogFile> log;
    if (o.LogAll) log.emplace(logPath);
    bool logged = !log || log->Ok();

    ScoringSnapshot snapshot;
    if (!LoadScoringSnapshot(snapshot, hold)) return false;
    if (prefetch) prefetch->Stop();
    ChunkWorkers workers;
    std::vector<std::vector<int32_t>> table(groups + 1, std::vector<int32_t>(groups + 1, 0));
    std::vector<std::string> unreadable;
    std::string folderProblems;
    std::string stoppedGroups;  // groups that Cancel or Stop all left short
    const int32_t observedGroups = what == kScoreNew ? 1 : groups;
    for (int32_t l = 1; l <= observedGroups; ++l) {
        std::string row = l == 1 ? TableHeading(groups) : "";
        const int32_t progress = PROGRESS_INIT(0, summary);
        if (progress == 0) break;

        const std::vector<Essay>& essays = set.groups[l];
        const int32_t count = set.counts[l];
        if (!set.problems[l].empty()) folderProblems += FolderProblemLine(what, l, set.problems[l]);

        std::vector<Scored> scored;
        std::size_t chunkFrom = 0;
        for (int32_t k = 1; k <= static_cast<int32_t>(essays.size()); ++k) {
            const Essay& essay = essays[k - 1];
            bool cancelled = PROGESS_IS_CANCELLED(progress) != 0;
            if (!cancelled) {
                PROGRESS_SET(progress, count > 0 ? 1 + (k * 100) / count : 100,
                             ProgressStatus(k, count, l, groups));
                Ws().PumpMessages();
                cancelled = PROGESS_IS_CANCELLED(progress) != 0;
            }
            if (cancelled) {
                stoppedGroups += "Scoring group" + SignedNumberText(l) + " stopped after" +
                                 SignedNumberText(k - 1) + " of" + SignedNumberText(count) +
                                 " files\r\n";
                break;
            }

            const std::size_t at = static_cast<std::size_t>(k - 1);
            if (at >= chunkFrom + scored.size()) {
                chunkFrom = at;
                scored = ScoreChunk(snapshot, essays, at, std::min(essays.size(), at + kChunk),
                                    prefetch.get(), set.firsts[l], workers);
            }
            const Scored& result = scored[at - chunkFrom];
            if (!result.read) {
                unreadable.push_back(essay.readPath);
                continue;
            }
            const GroupScores& scores = result.scores;
            const int32_t winner = PredictedGroup(scores);
            ++table[l][winner];
            RecordScoredEssay(essay.logName, what == kScoreNew ? 0 : l, winner, scores,
                              essay.readPath, result.evidence.kept, result.evidence.known);
            if (o.LogAll) {
                std::string row = ScoringLogRow(essay.logName, what, what == kScoreNew ? 0 : l,
                                                winner, scores, o);
                if (const LogExtraColumns& extra = ExtraLogColumns(); extra.row) {
                    row.insert(row.size() - 2,
                               extra.row(essay.logName, what == kScoreNew ? 0 : l, winner, scores,
                                         result.evidence.kept, result.evidence.known));
                }
                logged &= log->Append(row);
            }
            if (winner != l && collectErrors) {
                errors.Add(essay.readPath, DetailLine(l, winner, scores));
            }
        }
        PROGRESS_SHUTDOWN(progress);
        AppendOutput(row + GroupRow(what, l, table[l]));
    }

    ZapVocabularies();
    // A run ended by a signal leaves no log; one the user cancelled keeps the rows it scored.
    if (log && InterruptSignal() == 0) logged = log->Finish() && logged;
    log.reset();
    int32_t total = 0;
    int32_t correct = 0;
    for (int32_t l = 1; l <= groups; ++l) {
        for (int32_t m = 1; m <= groups; ++m) total += table[l][m];
        correct += table[l][l];
    }
    AppendOutput(RunFooter(what, correct, total, p));
    if (!folderProblems.empty()) AppendOutput(folderProblems);
    if (!stoppedGroups.empty()) {
        AppendOutput(stoppedGroups + "\r\n");
        // Cancel ends one group and the run goes on: the user is told which it left short.
        if (!StopRequested())
            Ws().MessageBox(stoppedGroups.substr(0, stoppedGroups.size() - 2), kProgramName,
                            Buttons::Ok, Icon::Information);
    }
    if (!unreadable.empty()) AppendOutput(UnreadableReport(unreadable));
    if (!logged) AppendOutput("The scoring log " + logPath + " could not be written.\r\n");
    const bool done =
        unreadable.empty() && folderProblems.empty() && logged && InterruptSignal() == 0;

    if (!collectErrors) return done;
    if (errors.Count() == 0) {
        Ws().MessageBox("No errors", "Error analysis", Buttons::Ok, Icon::None);
    } else if (ShowErrorList(errors, what, groups) == 1) {
        UntrainFiles(errors.paths);
    }
    return done;
}

}  // namespace

// A failed statement would leave essays scored from missing probabilities: the run reports
// the database's message instead of a table and an accuracy.
void ReportStoppedRun() {
    const std::string message = TakeDatabaseFailure();
    AppendOutput("Scoring stopped: the database failed.\r\n" + message + "\r\n");
    Ws().MessageBox("Scoring stopped: the database failed.\r\n" + message, kProgramName,
                    Buttons::Ok, Icon::Error);
}

ScoringOptionsDialogHook SetScoringOptionsDialogHook(ScoringOptionsDialogHook hook) {
    return std::exchange(DialogHook(), std::move(hook));
}

bool ScoreEssays() {
    ScoringOptions& o = gScoringOptions;
    if (DialogHook() && DialogHook()(o) != 1) return false;
    if (o.What == kScoreOneEssay && o.OneEssayText.empty()) {
        Ws().MessageBox("You need to enter text", "", Buttons::Ok, Icon::None);
        return false;
    }
    if (o.What == kScoreNew && gProject.path2new.find_first_not_of(' ') == std::string::npos) {
        Ws().MessageBox("No folder of new essays is set for this project (Edit Project sets one).",
                        kProgramName, Buttons::Ok, Icon::Warning);
        return false;
    }
    // A set run lists its essays first and reads them on the other cores meanwhile.
    SetEssays set;
    std::unique_ptr<EssayPrefetch> prefetch;
    if (o.What != kScoreOneEssay) {
        TakeDatabaseFailure();  // an earlier command's
        set = ListSetEssays();
        // Trained files that could not be listed would score as none.
        if (DatabaseFailed()) {
            ReportStoppedRun();
            return false;
        }
        prefetch = StartPrefetch(set);
    }
    std::optional<ScoringHold> hold;
    if (!RecomputeForScoring(hold)) return false;
    if (o.What == kScoreOneEssay) return ScoreOneEssay();
    return ScoreSet(hold, set, prefetch);
}

bool LoadScoringSnapshot(ScoringSnapshot& snapshot, std::optional<ScoringHold>& hold) {
    snapshot.Load();
    // Only after Load, whose rows must come from one state of the tables, yet before the report
    // below, so that nothing is held while its message box waits.
    hold.reset();
    if (!DatabaseFailed()) return true;
    ReportStoppedRun();
    return false;
}

std::vector<int32_t> CodedKinds() {
    const ScoringOptions& o = gScoringOptions;
    std::vector<int32_t> kinds;
    // Array order gives the kind numbers: with words and arguments switched on, the result is {1,
    // 3}.
    const int32_t coded[3] = {o.Words, o.Phrases, o.Arguments};
    for (int32_t kind = 1; kind <= 3; ++kind) {
        if (coded[kind - 1]) kinds.push_back(kind);
    }
    return kinds;
}

bool RecomputeForScoring(std::optional<ScoringHold>& hold) {
    ScoringOptions& o = gScoringOptions;
    // Written into the shared options, so CodedKinds and the option summary agree on the default.
    if (!o.Words && !o.Phrases && !o.Arguments) o.Words = 1;
    std::string condition;
    for (int32_t kind : CodedKinds()) {
        int32_t k = kind;
        if (!RecomputeProbabilities(condition, k, kRecomputeForReading)) return false;
    }
    // Discards a failure noted earlier, so that later checks speak of the reads made under the
    // hold.
    TakeDatabaseFailure();
    // Members are built in declaration order, so `reads` exists before `model`, and they are
    // destroyed in reverse.
    hold.emplace();
    if (!hold->reads.Failure().empty()) {
        hold->reads.TellNotHeld();
        hold.reset();
        return false;
    }
    if (!hold->model.Check(CodedKinds())) {
        // Recorded before the hold goes, because ReportStoppedRun takes its message from that
        // record.
        RecordDatabaseFailure();
        hold.reset();
        ReportStoppedRun();
        return false;
    }
    return true;
}

}  // namespace tav

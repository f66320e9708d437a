// SPDX-License-Identifier: Apache-2.0
#include "training/training_run.h"

#include <odelix.h>

#include <chrono>
#include <set>
#include <vector>

#include "project/compaction.h"
#include "project/database_failure.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "project/write_log.h"
#include "sources/essay_source.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "text/text_folding.h"
#include "text/tokenizer.h"
#include "training/argument_counts.h"
#include "training/essay_digest.h"
#include "training/essay_file.h"
#include "training/frequent_words.h"
#include "training/known_filter.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_counts.h"
#include "training/token_store.h"
#include "training/write_retry.h"
#include "training/write_transaction.h"
#include "ui/progress.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

std::string D(int64_t n) {
    return std::to_string(n);
}

void Step(int32_t handle, int64_t done, int64_t total, const std::string& caption) {
    Ws().PumpMessages();
    PROGRESS_SET(handle, static_cast<int32_t>(done * 100 / total + 1), caption);
    Ws().PumpMessages();
}

// The argument rule reads the words' frequency `sum`, so both tables get it fresh first.
// False when the database failed (the user has been told): arguments would then be chosen from
// stale frequencies.
bool RefreshWordFrequencies() {
    std::string condition;
    bool ok = true;
    for (const char* table : {kStemmedTable, kUnstemmedTable}) {
        int32_t kind = kWord;
        ok = ok && RecomputeProbabilities(condition, kind, 0, table);
    }
    return ok;
}

// Paths already counted for words (or, for phrases and arguments, counted for words but not
// yet for the kind). Compared exactly, neither folded nor trimmed: Linux paths differ by case,
// and a name ending in a blank would otherwise never look trained and be counted every run.
bool ReadTrainedSet(int g, int32_t kind, std::set<std::string>& trained) {
    std::vector<std::string> paths;
    if (!QueryTexts(TrainedSetSql(g, kind), kLongestPath, paths)) return false;
    trained = std::set<std::string>(paths.begin(), paths.end());
    return true;
}

constexpr int64_t kBatchEssays = 5000;
// Arguments counted as pairs take some 24 bytes each (a text some 100), so a batch holds more of
// them: every distinct argument of a batch is one row written, and a larger batch writes a row
// that many essays share once.
constexpr std::size_t kBatchPairs = 2000000;

// Whether a file still wants counting for the kind, judged inside the write transaction from its
// calib row (row 0: there is none).
bool WantsCounting(int32_t kind, int row, const double flags[3]) {
    const bool words = row == 1 && flags[0] != 0;
    if (kind == kWord) return !words;
    const bool done = row == 1 && flags[kind == kPhrase ? 1 : 2] != 0;
    return words && !done;
}

// The files of one group counted together: their tokens in both tables, their essay count and
// their calib records go in one transaction.
class TrainingBatch {
  public:
    // pairs: for arguments, the counts of both tables' arguments (unstemmed, stemmed), which the
    // batch starts empty.
    TrainingBatch(int g, int32_t kind, ArgumentCounts* pairs, KnownTokenCache& known)
        : g_(g),
          kind_(kind),
          pairs_(pairs),
          known_(known),
          unstemmed_(kUnstemmedTable, kind, g),
          stemmed_(kStemmedTable, kind, g),
          start_(std::chrono::steady_clock::now()) {
        if (pairs_ != nullptr) {
            pairs_[0].Forget();
            pairs_[1].Forget();
        }
    }

    // digest: of the essay's bytes, kept in its calib record. False when a statement failed.
    bool Add(const std::string& path, bool hasRow, const std::string& text,
             const std::string& digest) {
        if (kind_ == kArgument) {
            if (!AddArguments(pairs_[0], text, false) || !AddArguments(pairs_[1], text, true)) {
                return false;
            }
        } else {
            unstemmed_.AddEssay(PendingTokens(text, kind_, kUnstemmedTable));
            stemmed_.AddEssay(PendingTokens(text, kind_, kStemmedTable));
        }
        files_.push_back({path, hasRow, digest});
        return true;
    }

    bool Empty() const { return files_.empty(); }

    bool Full() const {
        return std::chrono::steady_clock::now() - start_ >= kBatchTime ||
               unstemmed_.Distinct() + stemmed_.Distinct() >= kBatchTokens ||
               Pairs() >= kBatchPairs || static_cast<int64_t>(files_.size()) >= kBatchEssays;
    }

    // Sends the batch's statements; the caller commits.
    bool Store() {
        if (Empty()) return true;
        if (!MarkCountsChanged(kind_) || !StoreCounts()) return false;
        if (kind_ == kWord && !AddTrainedEssays(g_, static_cast<int64_t>(files_.size())))
            return false;
        return RecordCounted(files_, g_, kind_);
    }

  private:
    std::size_t Pairs() const {
        return pairs_ == nullptr ? 0 : pairs_[0].Distinct() + pairs_[1].Distinct();
    }

    // An essay's arguments are counted as pairs of its frequent words; once the batch holds
    // many they go to the database and are forgotten, also within an essay, so that an essay of
    // a million arguments needs no more memory than a full batch.
    bool AddArguments(ArgumentCounts& pairs, const std::string& text, bool stemmed) {
        return pairs.AddEssay(KeptWords(text, stemmed, gProject.text), kBatchPairs,
                              [&] { return StoreCounts(); });
    }

    bool StoreCounts() {
        const bool filtered = known_.Usable();
        for (int t = 0; t < 2; ++t) {
            TokenCounts& counts = t == 0 ? unstemmed_ : stemmed_;
            KnownFilter* filter = filtered ? &known_.Of(counts.Table()) : nullptr;
            if (!AddCounts(counts, filter)) return false;
            if (pairs_ != nullptr && !pairs_[t].Drain(kBatchTokens, [&](const TokenCounts& part) {
                    return AddCounts(part, filter);
                })) {
                return false;
            }
        }
        unstemmed_.Clear();
        stemmed_.Clear();
        return true;
    }

    int g_;
    int32_t kind_;
    ArgumentCounts* pairs_;
    KnownTokenCache& known_;
    TokenCounts unstemmed_, stemmed_;
    std::vector<CalibRecord> files_;
    std::chrono::steady_clock::time_point start_;
};

// How the reading of a group's selected files ended.
struct Reading {
    int64_t handled = 0;    // files dealt with in committed batches (passed over ones included)
    int64_t meanwhile = 0;  // files another run counted after this one selected them
    bool stopped = false;   // the database refused a batch; the run ends
    bool cancelled = false;
    std::string why;
    std::vector<std::string> unread;  // "Not read (reason): path" for files passed over
};

// One batch's try: a write transaction that reads files from `w` on until the batch is full,
// stores their counts and commits. Refused: rolled back, with the database's reason in
// `failure`.
struct BatchTry {
    int64_t handled = 0, meanwhile = 0;
    bool cancelled = false;
    std::vector<std::string> unread;
};

WriteEnd TryBatch(const std::vector<std::string>& selected, int g, int32_t kind,
                  ArgumentCounts* pairs, KnownTokenCache& known, int32_t handle, int64_t& w,
                  BatchTry& t, DatabaseFailure& failure) {
    const int64_t m = static_cast<int64_t>(selected.size());
    const int incats = gProject.incats;
    WriteTransaction transaction(failure);
    if (!transaction.Begun()) return WriteEnd::Refused;
    if (!known.Prepare()) {
        transaction.Fail();
        return WriteEnd::Refused;
    }
    TrainingBatch batch(g, kind, pairs, known);
    CalibLookahead calib(selected, g);
    const int64_t first = w;
    bool ok = true;
    while (w <= m && !batch.Full()) {
        Step(handle, w, m,
             "Working on file " + D(w) + " of " + S(m) + " in set " + D(g) + " of" + S(incats));
        if (PROGESS_IS_CANCELLED(handle)) {
            t.cancelled = true;
            break;
        }
        if (InterruptSignal() != 0) break;  // rolled back below, the batch unread
        const std::size_t at = static_cast<std::size_t>(w - 1);
        const std::string& path = selected[at];
        ++w;
        ++t.handled;
        std::string bytes, unreadWhy, decoded;
        // An unreadable file reads as empty and is passed over, and offered again.
        if (!ReadEssayFile(path, bytes, &unreadWhy))
            t.unread.push_back("Not read (" + unreadWhy + "): " + path);
        // Under the unicode rules the essay is its decoded text; a document that holds none
        // is passed over whole, like an unreadable file.
        const std::string* essay = &bytes;
        if (gProject.text.unicode && !bytes.empty()) {
            if (!EssayText(path, bytes, gProject.text, decoded, &unreadWhy)) {
                t.unread.push_back("Not read (" + unreadWhy + "): " + path);
                continue;
            }
            essay = &decoded;
        }
        const std::string text = TrimBlanks(*essay);
        if (text.size() <= 5) continue;
        double flags[3] = {};
        const int row = calib.Flags(at, flags);
        if (row < 0) {
            ok = false;
            break;
        }
        if (!WantsCounting(kind, row, flags)) {
            ++t.meanwhile;
            continue;
        }
        const std::string digest = EssayDigest(bytes);
        // Phrases and arguments come from the essay whose words were counted; an essay
        // edited since would leave counts that no untraining could take out again.
        if (kind != kWord) {
            const int changed = calib.DigestDiffers(at, digest);
            if (changed < 0) {
                ok = false;
                break;
            }
            if (changed > 0) {
                t.unread.push_back("Not read (changed since its words were trained): " + path);
                continue;
            }
        }
        if (!batch.Add(path, row == 1, FoldEssay(text, gProject.text), digest)) {
            ok = false;
            break;
        }
    }
    // Asked to end by a signal: the open batch is given up whole, as if never begun.
    if (InterruptSignal() != 0) {
        transaction.Rollback();
        return WriteEnd::Interrupted;
    }
    // Storing a large batch takes a while: the window says what it is waiting for.
    if (ok && !batch.Empty()) {
        Step(handle, w - 1, m,
             "Storing files " + D(first) + " to " + D(w - 1) + " of" + S(m) + " in set " + D(g) +
                 " of" + S(incats));
    }
    if (!ok || !batch.Store()) {
        // A store that the signal's watcher cancelled.
        if (InterruptSignal() != 0) {
            transaction.Rollback();
            return WriteEnd::Interrupted;
        }
        transaction.Fail();
        return WriteEnd::Refused;
    }
    if (!transaction.Commit()) return WriteEnd::Refused;
    known.Committed();
    return WriteEnd::Committed;
}

Reading ReadSelected(const std::vector<std::string>& selected, int g, int32_t kind,
                     KnownTokenCache& known, int32_t handle) {
    Reading r;
    const int64_t m = static_cast<int64_t>(selected.size());
    // The frequent words that make arguments, read once for the group: only recomputing the
    // words' frequencies changes them, and the run did that before it began. (Each read scans
    // a table that arguments make large, too slow to repeat for every batch.)
    FrequentWords frequent[2];
    if (kind == kArgument && (!LoadFrequentWords(kUnstemmedTable, frequent[0]) ||
                              !LoadFrequentWords(kStemmedTable, frequent[1]))) {
        r.why = TakeLibraryFailure().reason;
        r.stopped = true;
        return r;
    }
    std::vector<ArgumentCounts> pairs;
    if (kind == kArgument) {
        pairs.emplace_back(frequent[0], kUnstemmedTable, g);
        pairs.emplace_back(frequent[1], kStemmedTable, g);
    }
    WriteSession session;
    int64_t w = 1;
    bool cancelled = false;
    while (w <= m && !cancelled) {
        // A batch that another writer's commit refused is read again from its first file: the
        // "already counted?" check then sees what that writer counted.
        const int64_t first = w;
        BatchTry t;
        DatabaseFailure failure;
        const WriteEnd end = RetryWrites(
            [&](DatabaseFailure& refused) {
                w = first;
                t = BatchTry{};
                const WriteEnd tried =
                    TryBatch(selected, g, kind, pairs.empty() ? nullptr : pairs.data(), known,
                             handle, w, t, refused);
                if (tried != WriteEnd::Committed) known.Abandoned();  // its filter additions
                return tried;
            },
            failure,
            {handle, static_cast<int32_t>(first * 100 / m + 1),
             "Working on file " + D(first) + " of " + S(m) + " in set " + D(g) + " of" +
                 S(gProject.incats)});
        if (end == WriteEnd::Interrupted) {
            r.cancelled = true;
            return r;
        }
        if (end == WriteEnd::Refused) {
            r.why = failure.reason;
            r.stopped = true;
            return r;
        }
        cancelled = t.cancelled;
        r.handled += t.handled;
        r.meanwhile += t.meanwhile;
        r.unread.insert(r.unread.end(), t.unread.begin(), t.unread.end());
    }
    r.cancelled = cancelled;
    return r;
}

void Completion(int g, const char* kindText, int64_t k) {
    const std::string line = "Training group" + S(g) + kindText + S(k) + " files completed";
    WriteLog(line);
    AppendOutput("\r\n" + line + "\r\n");
}

// A group that Cancel (or Stop all) ended says so instead of its completion, with how far it
// came: k of the m files it had selected were dealt with.
std::string Stopped(int g, const char* kindText, int64_t k, int64_t m) {
    const std::string line =
        "Training group" + S(g) + kindText + " stopped after" + S(k) + " of" + S(m) + " files";
    WriteLog(line);
    AppendOutput("\r\n" + line + "\r\n");
    return line;
}

}  // namespace

const char* KindText(int32_t kind) {
    switch (kind) {
        case kPhrase:
            return " phrases";
        case kArgument:
            return " arguments";
        default:
            return " words";
    }
}

bool TrainKind(int32_t kind) {
    const ReleaseWriteAheadAtEnd release;
    bool allDone = true;
    const char* kindText = KindText(kind);
    if (kind == kArgument && !RefreshWordFrequencies()) {
        WriteLog(std::string("Training") + kindText + " aborted - database error");
        return false;
    }
    const int incats = gProject.incats;
    std::string stoppedGroups;  // the lines of groups that Cancel ended, for the closing box
    // Every group adds to the same rows of the kind: the run's filter of them serves them all.
    KnownTokenCache known(kind);

    for (int g = 1; g <= incats; ++g) {
        if (InterruptSignal() != 0) return false;
        const std::string group = S(g);
        if (StopRequested()) {
            // Stop all: the groups after the stopped one are not started.
            const std::string line = std::string("Training") + kindText + " stopped before group" +
                                     group + " of" + S(incats);
            WriteLog(line);
            AppendOutput(line + "\r\n");
            allDone = false;
            break;
        }
        WriteLog("Training group" + group + kindText + " started");
        SQL_SetOptionSInt(ODX_OPT_DISPLAY_TEXT_LIMIT, 100);

        std::set<std::string> trained;
        const bool setRead = ReadTrainedSet(g, kind, trained);
        std::string folder =
            g < static_cast<int>(gProject.path2train.size()) ? gProject.path2train[g] : "";
        if (!folder.empty() && folder.back() != '/') folder += '/';
        std::vector<std::string> names;
        const bool listed = setRead && !folder.empty() && ListEssayFiles(folder, names);
        // A folder without an essay is a mistyped or emptied one: nothing read is no success.
        if (!listed || names.empty()) {
            const std::string why = !setRead  ? "the database cannot be read"
                                    : !listed ? "the training folder " + folder + " cannot be read"
                                              : "the training folder " + folder + " holds no essay";
            Ws().MessageBox("Training group" + group + kindText + " skipped: " + why + ".",
                            kProgramName, Buttons::Ok, Icon::Warning);
            WriteLog("Training group" + group + kindText + " aborted - " + why);
            Completion(g, kindText, 0);
            allDone = false;
            continue;
        }

        // Which files to read.
        const int64_t n = static_cast<int64_t>(names.size());
        int32_t handle = PROGRESS_INIT(0, "Checking for calibrated files - train/" + D(g));
        if (handle == 0) {
            allDone = false;
            continue;
        }
        std::vector<std::string> selected;
        bool cancelled = false;
        for (int64_t i = 1; i <= n; ++i) {
            // Once cancelled the rest is only counted, so the stopped line can say of how many.
            if (!cancelled) {
                Step(handle, i, n,
                     "Checking file " + D(i) + " of " + S(n) + " in set " + D(g) + " of" +
                         S(incats));
                cancelled = PROGESS_IS_CANCELLED(handle) != 0;
            }
            const std::string path = folder + names[i - 1];
            const bool isTrained = trained.count(path) > 0;
            if (kind == kWord ? !isTrained : isTrained) selected.push_back(path);
        }
        PROGRESS_SHUTDOWN(handle);
        const int64_t m = static_cast<int64_t>(selected.size());
        if (cancelled) {
            stoppedGroups += Stopped(g, kindText, 0, m) + "\r\n";
            allDone = false;
            continue;
        }

        if (m == 0) {
            Ws().MessageBox("All files in group" + group + " directory have been read", "",
                            Buttons::Ok, Icon::None);
            WriteLog("Training group" + group + kindText + " aborted - all files have been read");
            Completion(g, kindText, 0);
            continue;
        }

        // The caption names the group that Cancel would end.
        handle =
            PROGRESS_INIT(0, "Reading files - group" + group + " of" + S(incats) + " - " + folder);
        WriteLog("Training group" + group + kindText + S(m) + " files");
        if (handle == 0) {
            allDone = false;
            continue;
        }

        const Reading r = ReadSelected(selected, g, kind, known, handle);
        PROGRESS_SHUTDOWN(handle);

        if (r.cancelled) {
            stoppedGroups += Stopped(g, kindText, r.handled, m) + "\r\n";
        } else {
            Completion(g, kindText, r.handled);
        }
        for (const std::string& line : r.unread) {
            WriteLog(line);
            AppendOutput(line + "\r\n");
        }
        if (!r.unread.empty() || r.cancelled) allDone = false;
        if (r.meanwhile > 0) {
            const std::string line = "Training group" + group + kindText + S(r.meanwhile) +
                                     " files skipped: another run counted them meanwhile";
            WriteLog(line);
            AppendOutput(line + "\r\n");
        }
        if (r.stopped) {
            const std::string line = "Training group" + group + kindText +
                                     " stopped: the database did not store the changes (" + r.why +
                                     "). The files of the unfinished batch are offered "
                                     "again by the next run.";
            WriteLog(line);
            AppendOutput(line + "\r\n");
            Ws().MessageBox(line, kProgramName, Buttons::Ok, Icon::Warning);
            return false;
        }
    }
    // Cancel ends one group and the run goes on; once it is over the user is told which groups
    // it left short. (Stop all, like closing the window, needs no answer: the pane says it.)
    if (!stoppedGroups.empty() && !StopRequested()) {
        stoppedGroups.resize(stoppedGroups.size() - 2);  // no line end after the last
        Ws().MessageBox(stoppedGroups, kProgramName, Buttons::Ok, Icon::Information);
    }
    return allDone;
}

}  // namespace tav

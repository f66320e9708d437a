// SPDX-License-Identifier: Apache-2.0
#include "training/untrain_files.h"

#include <odelix.h>

#include <chrono>
#include <map>
#include <tuple>

#include "project/compaction.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "project/write_log.h"
#include "sources/essay_source.h"
#include "text/number_text.h"
#include "text/text_folding.h"
#include "text/tokenizer.h"
#include "training/essay_digest.h"
#include "training/essay_file.h"
#include "training/token_batch.h"
#include "training/token_counts.h"
#include "training/token_store.h"
#include "training/write_retry.h"
#include "training/write_transaction.h"
#include "ui/progress.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

enum class Outcome { Removed, Skipped, Unreadable, Changed, Failed };

// The files taken out together: their counts per table, kind and group, and the essay counts
// to take from trainsize; their calib flags are cleared as each file is taken, inside the same
// write transaction, so a file listed twice is only taken out once.
class RemovalBatch {
  public:
    RemovalBatch() : start_(std::chrono::steady_clock::now()) {}

    // Phrases and arguments go before words, so that the frequent words behind the essay's
    // arguments are looked up while its own words still count.
    Outcome Take(const std::string& path) {
        double row[4] = {};
        if (QueryRow(CalibRowSql(path), 4, row) < 0) return Outcome::Failed;
        const bool words = row[0] != 0, phrases = row[1] != 0, args = row[2] != 0;
        const int g = static_cast<int>(row[3]);
        if (!(words || phrases || args) || g < 1 || g > 5) return Outcome::Skipped;

        // Clearing the flags of a file whose tokens cannot be subtracted would count it twice
        // the next time it is trained, so such a file stays trained.
        std::string bytes;
        if (!ReadEssayFile(path, bytes)) return Outcome::Unreadable;
        // Subtracting the tokens of an edited essay would take away what was never added.
        // Essays trained before calib kept digests have none and are taken as they are.
        const int changed = DigestDiffers(path, g, EssayDigest(bytes));
        if (changed < 0) return Outcome::Failed;
        if (changed > 0) return Outcome::Changed;
        if (!ToEssayText(path, bytes, gProject.text)) return Outcome::Unreadable;
        const std::string text = FoldEssay(bytes, gProject.text);

        const int32_t order[] = {kPhrase, kArgument, kWord};
        const bool trained[] = {phrases, args, words};
        for (int i = 0; i < 3; ++i) {
            if (!trained[i]) continue;
            const int32_t kind = order[i];
            for (const char* table : {kUnstemmedTable, kStemmedTable}) {
                Counts(table, kind, g).AddEssay(PendingTokens(text, kind, table));
            }
            if (!RunStoreSql(CalibClearSql(path, g, kind))) return Outcome::Failed;
            if (kind == kWord) ++essays_[g];
        }
        return Outcome::Removed;
    }

    bool Full() const {
        std::size_t tokens = 0;
        for (const auto& [key, counts] : counts_) tokens += counts.Distinct();
        return std::chrono::steady_clock::now() - start_ >= kBatchTime || tokens >= kBatchTokens;
    }

    bool Store() const {
        if (!counts_.empty() && !MarkCountsChanged()) return false;
        for (const auto& [key, counts] : counts_) {
            if (!SubtractCounts(counts)) return false;
        }
        for (const auto& [g, n] : essays_) {
            if (!AddTrainedEssays(g, -n)) return false;
        }
        return true;
    }

  private:
    TokenCounts& Counts(const std::string& table, int32_t kind, int g) {
        auto key = std::make_tuple(table, kind, g);
        auto it = counts_.find(key);
        if (it == counts_.end()) it = counts_.emplace(key, TokenCounts(table, kind, g)).first;
        return it->second;
    }

    std::map<std::tuple<std::string, int32_t, int>, TokenCounts> counts_;
    std::map<int, int64_t> essays_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

bool UntrainFiles(const std::vector<std::string>& entries) {
    const ReleaseWriteAheadAtEnd release;
    const int64_t b = static_cast<int64_t>(entries.size());
    int64_t handled = 0;  // entries dealt with in committed batches
    int64_t removed = 0;  // essays those batches took out (a repeated entry only once)
    std::vector<std::string> kept, changed;
    std::string why;
    bool stopped = false;
    const int32_t handle = PROGRESS_INIT(0, "Removing");
    if (handle != 0) {
        SQL_SetOptionSInt(ODX_OPT_DISPLAY_TEXT_LIMIT, 100);
        WriteLog("Remove files started" + S(b) + " files flagged");
        WriteSession session;
        int64_t a = 1;
        bool cancelled = false;
        bool interrupted = false;
        while (a <= b && !cancelled && !stopped && !interrupted) {
            // A batch that another writer's commit refused is taken again from its first entry.
            const int64_t firstEntry = a;
            DatabaseFailure failure;
            const WriteEnd end = RetryWrites(
                [&](DatabaseFailure& refused) {
                    a = firstEntry;
                    cancelled = false;
                    WriteTransaction transaction(refused);
                    if (!transaction.Begun()) return WriteEnd::Refused;
                    RemovalBatch batch;
                    int64_t done = handled, taken = 0;
                    std::vector<std::string> unreadable, edited;
                    bool ok = true;
                    for (; a <= b && !batch.Full(); ++a) {
                        if (PROGESS_IS_CANCELLED(handle)) {
                            cancelled = true;
                            break;
                        }
                        Ws().PumpMessages();
                        PROGRESS_SET(handle, static_cast<int32_t>(a * 100 / b + 1),
                                     "Working on file " + std::to_string(a) + " of " + S(b));
                        Ws().PumpMessages();
                        if (PROGESS_IS_CANCELLED(handle)) {
                            cancelled = true;
                            break;
                        }
                        const std::string& entry = entries[a - 1];
                        const std::string path = entry.size() > 2 ? entry.substr(2) : std::string();
                        const Outcome outcome = batch.Take(path);
                        if (outcome == Outcome::Failed) {
                            ok = false;
                            break;
                        }
                        if (outcome == Outcome::Removed) ++taken;
                        if (outcome == Outcome::Unreadable) unreadable.push_back(path);
                        if (outcome == Outcome::Changed) edited.push_back(path);
                        done = a;
                    }
                    if (InterruptSignal() != 0) {
                        // Asked to end by a signal: the open batch is given up whole.
                        transaction.Rollback();
                        return WriteEnd::Interrupted;
                    }
                    if (!ok || !batch.Store()) {
                        transaction.Fail();
                        return WriteEnd::Refused;
                    }
                    if (!transaction.Commit()) return WriteEnd::Refused;
                    handled = done;
                    removed += taken;
                    kept.insert(kept.end(), unreadable.begin(), unreadable.end());
                    changed.insert(changed.end(), edited.begin(), edited.end());
                    return WriteEnd::Committed;
                },
                failure,
                {handle, static_cast<int32_t>(firstEntry * 100 / b + 1),
                 "Working on file " + std::to_string(firstEntry) + " of " + S(b)});
            interrupted = end == WriteEnd::Interrupted;
            if (end == WriteEnd::Refused) {
                why = failure.reason;
                stopped = true;
            }
        }
        PROGRESS_SHUTDOWN(handle);
    }
    Ws().MessageBox("Done removing" + S(removed) + " files.", "", Buttons::Ok, Icon::None);
    WriteLog("Done removing" + S(removed) + " files");
    AppendOutput("\r\n" + S(removed) + " files removed" + "\r\n");
    for (const std::string& path : kept) {
        const std::string line = "Not removed (cannot be read or stored): " + path;
        WriteLog(line);
        AppendOutput(line + "\r\n");
    }
    for (const std::string& path : changed) {
        const std::string line = "Not removed (changed since it was trained): " + path;
        WriteLog(line);
        AppendOutput(line + "\r\n");
    }
    if (stopped) {
        const std::string line = "Removing stopped: the database did not store the changes (" +
                                 why + "). The files after the last one removed stay trained.";
        WriteLog(line);
        AppendOutput(line + "\r\n");
        Ws().MessageBox(line, kProgramName, Buttons::Ok, Icon::Warning);
    }
    // Done when every entry was dealt with and each one named an essay that is now out of the
    // training (an entry repeated within the list adds nothing to remove).
    return !stopped && handled == b && kept.empty() && changed.empty() && (removed > 0 || b == 0);
}

}  // namespace tav

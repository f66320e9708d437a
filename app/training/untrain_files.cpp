#include "training/untrain_files.h"

#include <odelix.h>

#include "project/write_log.h"
#include "text/number_text.h"
#include "ui/progress.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"
#include "text/text_folding.h"
#include "training/essay_file.h"
#include "training/store_calls.h"
#include "training/store_sql.h"
#include "training/token_counts.h"

namespace tav {
namespace {

std::string S(double n) {
    return SignedNumberText(n);
}

enum class Outcome { Removed, Skipped, Unreadable, Failed };

// Phrases and arguments go before words, so that the frequent words behind the essay's
// arguments are looked up while its own words still count.
Outcome RemoveFile(const std::string& path) {
    double row[4] = {};
    if (QueryRow(CalibRowSql(path), 4, row) < 0) return Outcome::Failed;
    const bool words = row[0] != 0, phrases = row[1] != 0, args = row[2] != 0;
    const int g = static_cast<int>(row[3]);
    if (!(words || phrases || args) || g < 1 || g > 5) return Outcome::Skipped;

    // Clearing the flags of a file whose tokens cannot be subtracted would count it twice
    // the next time it is trained, so such a file stays trained.
    std::string bytes;
    if (!ReadEssayFile(path, bytes)) return Outcome::Unreadable;
    const std::string text = FoldText(bytes);

    bool ok = true;
    const int32_t order[] = {kPhrase, kArgument, kWord};
    const bool trained[] = {phrases, args, words};
    for (int i = 0; i < 3 && ok; ++i) {
        if (!trained[i]) continue;
        const int32_t kind = order[i];
        ok = SubtractTokens(text, g, kind, kUnstemmedTable) &&
             SubtractTokens(text, g, kind, kStemmedTable) &&
             RunStoreSql(CalibClearSql(path, g, kind)) &&
             (kind != kWord || RunStoreSql(TrainsizeSubtractSql(g)));
    }
    if (ok && CommitFile()) return Outcome::Removed;
    RollbackFile();
    return Outcome::Failed;
}

}  // namespace

void UntrainFiles(const std::vector<std::string>& entries) {
    const int64_t b = static_cast<int64_t>(entries.size());
    int64_t handled = 0;
    std::vector<std::string> kept;
    const int32_t handle = PROGRESS_INIT(0, "Removing");
    if (handle != 0) {
        SQL_SetOptionSInt(60, 100);
        WriteLog("Remove files started" + S(b) + " files flagged");
        BeginFileTransactions();
        for (int64_t a = 1; a <= b; ++a) {
            if (PROGESS_IS_CANCELLED(handle)) break;
            Ws().PumpMessages();
            PROGRESS_SET(handle, static_cast<int32_t>(a * 100 / b + 1),
                         "Working on file " + std::to_string(a) + " of " + S(b));
            Ws().PumpMessages();
            if (PROGESS_IS_CANCELLED(handle)) break;
            const std::string& entry = entries[a - 1];
            const std::string path = entry.size() > 2 ? entry.substr(2) : std::string();
            const Outcome outcome = RemoveFile(path);
            if (outcome == Outcome::Unreadable || outcome == Outcome::Failed) kept.push_back(path);
            handled = a;
        }
        EndFileTransactions();
        PROGRESS_SHUTDOWN(handle);
    }
    Ws().MessageBox("Done removing" + S(handled) + " files.", "", Buttons::Ok, Icon::None);
    WriteLog("Done removing" + S(handled) + " files");
    AppendOutput("\r\n" + S(handled) + " files removed" + "\r\n");
    for (const std::string& path : kept) {
        const std::string line = "Not removed (cannot be read or stored): " + path;
        WriteLog(line);
        AppendOutput(line + "\r\n");
    }
}

}  // namespace tav

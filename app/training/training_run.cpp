#include "training/training_run.h"

#include <odelix.h>

#include <set>
#include <vector>

#include "project/project_info.h"
#include "project/write_log.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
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

// Longest path calib can hand back whole.
constexpr size_t kLongestPath = 65535;

std::string S(double n) {
    return SignedNumberText(n);
}
std::string D(int64_t n) {
    return std::to_string(n);
}

void Step(int32_t handle, int64_t done, int64_t total, const std::string& caption) {
    Ws().PumpMessages();
    PROGRESS_SET(handle, static_cast<int32_t>(done * 100 / total + 1), caption);
    Ws().PumpMessages();
}

// The argument rule reads the words' frequency `sum`, so both tables get it fresh first.
void RefreshWordFrequencies() {
    const int32_t saved = gScoringOptions.Stemmed;
    std::string condition;
    for (int32_t stemmed : {1, 2}) {
        gScoringOptions.Stemmed = stemmed;
        int32_t kind = kWord;
        RecomputeProbabilities(condition, kind, 0);
    }
    gScoringOptions.Stemmed = saved;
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

// Counts one file into both tables and records it, as one transaction.
bool TrainFile(const std::string& path, const std::string& text, int g, int32_t kind) {
    bool ok = AddTokens(text, g, kind, kUnstemmedTable) && AddTokens(text, g, kind, kStemmedTable);
    if (ok) {
        double isinwords = 0;
        const int row = QueryRow(CalibFindSql(g, path), 1, &isinwords);
        if (row == 0)
            ok = RunStoreSql(CalibInsertSql(path, g, kind));
        else if (row == 1)
            ok = RunStoreSql(CalibSetSql(path, g, kind));
        else
            ok = false;
    }
    if (ok && CommitFile()) return true;
    RollbackFile();
    return false;
}

void Completion(int g, const char* kindText, int64_t k) {
    const std::string line = "Training group" + S(g) + kindText + S(k) + " files completed";
    WriteLog(line);
    AppendOutput("\r\n" + line + "\r\n");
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

void TrainKind(int32_t kind) {
    const char* kindText = KindText(kind);
    if (kind == kArgument) RefreshWordFrequencies();
    const int incats = gProject.incats;

    for (int g = 1; g <= incats; ++g) {
        const std::string group = S(g);
        WriteLog("Training group" + group + kindText + " started");
        SQL_SetOptionSInt(60, 100);

        std::set<std::string> trained;
        const bool setRead = ReadTrainedSet(g, kind, trained);
        std::string folder =
            g < static_cast<int>(gProject.path2train.size()) ? gProject.path2train[g] : "";
        if (!folder.empty() && folder.back() != '/') folder += '/';
        std::vector<std::string> names;
        if (!setRead || folder.empty() || !ListEssayFiles(folder, names)) {
            const std::string why = setRead ? "the training folder " + folder + " cannot be read"
                                            : "the database cannot be read";
            Ws().MessageBox("Training group" + group + kindText + " skipped: " + why + ".",
                            kProgramName, Buttons::Ok, Icon::Warning);
            WriteLog("Training group" + group + kindText + " aborted - " + why);
            Completion(g, kindText, 0);
            continue;
        }

        // Which files to read.
        const int64_t n = static_cast<int64_t>(names.size());
        int32_t handle = PROGRESS_INIT(0, "Checking for calibrated files - train\\" + D(g));
        if (handle == 0) continue;
        std::vector<std::string> selected;
        bool cancelled = false;
        for (int64_t i = 1; i <= n; ++i) {
            Step(handle, i, n,
                 "Checking file " + D(i) + " of " + S(n) + " in set " + D(g) + " of" + S(incats));
            if (PROGESS_IS_CANCELLED(handle)) {
                cancelled = true;
                break;
            }
            const std::string path = folder + names[i - 1];
            const bool isTrained = trained.count(path) > 0;
            if (kind == kWord ? !isTrained : isTrained) selected.push_back(path);
        }
        PROGRESS_SHUTDOWN(handle);
        if (cancelled) continue;

        const int64_t m = static_cast<int64_t>(selected.size());
        if (m == 0) {
            Ws().MessageBox("All files in group" + group + " directory have been read", "",
                            Buttons::Ok, Icon::None);
            WriteLog("Training group" + group + kindText + " aborted - all files have been read");
            Completion(g, kindText, 0);
            continue;
        }

        handle = PROGRESS_INIT(0, "Reading files - " + folder);
        WriteLog("Training group" + group + kindText + S(m) + " files");
        if (handle == 0) continue;

        int64_t k = m;
        std::vector<std::string> failed;
        BeginFileTransactions();
        for (int64_t w = 1; w <= m; ++w) {
            Step(handle, w, m,
                 "Working on file " + D(w) + " of " + S(m) + " in set " + D(g) + " of" + S(incats));
            if (PROGESS_IS_CANCELLED(handle)) {
                k = w - 1;
                break;
            }
            const std::string& path = selected[w - 1];
            std::string bytes;
            ReadEssayFile(path, bytes);  // an unreadable file reads as empty and is passed over
            const std::string text = TrimBlanks(bytes);
            if (text.size() <= 5) continue;
            if (!TrainFile(path, FoldText(text), g, kind)) failed.push_back(path);
        }
        EndFileTransactions();
        PROGRESS_SHUTDOWN(handle);

        Completion(g, kindText, k);
        if (!failed.empty()) {
            const std::string line = "Training group" + group + kindText + S(failed.size()) +
                                     " files could not be stored and are offered again";
            WriteLog(line);
            AppendOutput(line + "\r\n");
        }
    }
}

}  // namespace tav

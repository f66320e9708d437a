// SPDX-License-Identifier: Apache-2.0
#include "commands/cross_validation.h"

#include <odelix.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "evaluation/learning_curve.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "scoring/folds.h"
#include "scoring/run_record.h"
#include "scoring/score_essays.h"
#include "text/store_numbers.h"
#include "training/essay_file.h"
#include "training/training_run.h"
#include "ui/window_system.h"

namespace tav {

namespace {

namespace fs = std::filesystem;

// The scratch folder, removed with everything in it however the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        std::string base = fs::temp_directory_path(ec).string();
        // The folder goes into a connection string, where ';' would end the value.
        if (ec || base.find(';') != std::string::npos) base = "/tmp";
        std::string pattern = base + "/tavolin-crossval-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) path_ = std::string(made) + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The open project and the scoring options are the program's; the folds point them at the
// scratch folder and put them back afterwards.
class SavedState {
  public:
    SavedState() : project_(gProject), options_(gScoringOptions) {}
    ~SavedState() {
        gProject = project_;
        gScoringOptions = options_;
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    const ProjectInfo& Project() const { return project_; }

  private:
    ProjectInfo project_;
    ScoringOptions options_;
};

// Database 1 on the scratch file, through the driver directly: no data source is registered.
class ScratchDatabase {
  public:
    explicit ScratchDatabase(const std::string& file) {
        int32_t prompt = 0;
        open_ =
            SQL_Okay(SQL_OpenDatabase(kDb,
                                      std::string("DRIVER=") + kSqliteDriver + ";Database=" + file +
                                          ";JournalMode=WAL;SyncPragma=OFF",
                                      prompt));
        // The statements follow the engine of database 1, which is now this SQLite file (for
        // which the preparation sends nothing and cannot fail).
        std::string error;
        if (open_) PrepareConnection(error);
    }
    ~ScratchDatabase() {
        if (open_) SQL_CloseDatabase(kDb);
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;
    bool Open() const { return open_; }

  private:
    bool open_ = false;
};

std::string FolderOf(const std::string& root, const char* part, int32_t group) {
    return root + part + "/" + std::to_string(group) + "/";
}

// Links every essay into the fold's training or held-out folder, by its own name (made unique
// within the group when two trained essays of different folders share one). `parts` (empty
// for all): the tenth of each essay, of which training keeps the first `keep`.
bool LinkFold(const std::vector<std::vector<std::string>>& essays,
              const std::vector<std::vector<int32_t>>& assignment, int32_t fold,
              const std::vector<std::vector<int32_t>>& parts, int32_t keep, const std::string& root,
              FoldResult& result, std::string& error) {
    for (std::size_t g = 0; g < essays.size(); ++g) {
        const int32_t group = static_cast<int32_t>(g) + 1;
        const std::string train = FolderOf(root, "train", group);
        const std::string held = FolderOf(root, "held", group);
        std::error_code ec;
        fs::create_directories(train, ec);
        fs::create_directories(held, ec);
        std::set<std::string> names;
        // A small share keeps at least one essay of the group: every group needs a count.
        bool anyKept = parts.empty();
        for (std::size_t i = 0; i < essays[g].size() && !anyKept; ++i) {
            anyKept = assignment[g][i] != fold && parts[g][i] <= keep;
        }
        bool firstTaken = false;
        for (std::size_t i = 0; i < essays[g].size() && !ec; ++i) {
            const bool heldOut = assignment[g][i] == fold;
            if (!heldOut && !parts.empty() && parts[g][i] > keep) {
                if (anyKept || firstTaken) continue;
                firstTaken = true;
            }
            (heldOut ? result.heldOut : result.trained) += 1;
            std::string name = fs::path(essays[g][i]).filename().string();
            if (!names.insert(name).second) {
                name = std::to_string(i + 1) + "-" + name;
                names.insert(name);
            }
            fs::create_symlink(fs::absolute(essays[g][i]), (heldOut ? held : train) + name, ec);
        }
        if (ec) {
            error = "cannot make the fold's folders in " + root + ": " + ec.message();
            return false;
        }
    }
    return true;
}

double TrainedEssays() {
    if (!Accepted(RunStatement(kStmt, EssayTotalSql()))) return 0;
    SQL_FetchResult(kDb, kStmt, 0);
    return SQL_EndOfData(kDb, kStmt) ? 0 : SQL_ResultColumnFloat(kDb, kStmt, 1);
}

// Trains the fold's model in a fresh scratch database and scores its held-out essays.
bool RunFold(const CrossValidationSettings& settings, const std::string& blank,
             const std::string& root, FoldResult& f, std::string& error,
             const std::function<void(const std::string&)>& progress) {
    std::error_code ec;
    const std::string dbFile = root + "tokens.db";
    if (!fs::copy_file(blank, dbFile, ec)) {
        error = "cannot copy the template database to " + dbFile + ": " + ec.message();
        return false;
    }
    // The fold's project: its own folders, log and database in the scratch folder.
    gProject.path2root = root;
    for (int32_t g = 1; g <= gProject.incats; ++g) {
        gProject.path2train[g] = FolderOf(root, "train", g);
        gProject.path2trial[g] = FolderOf(root, "held", g);
    }
    ScratchDatabase database(dbFile);
    if (!database.Open()) {
        error =
            "cannot open the scratch database " + dbFile + " with the " + kSqliteDriver + " driver";
        return false;
    }
    // The pane only collects the folds' own reports; emptying it keeps it from filling up.
    Ws().PaneSetText("");
    const std::string lead =
        "fold " + std::to_string(f.fold) + " of " + std::to_string(settings.folds);
    progress(lead + ": training on " + std::to_string(f.trained) + " essays");
    // A run the database stopped has said why; its fold would score a part of the essays.
    if (!TrainKind(1) || (settings.options.Phrases && !TrainKind(2)) ||
        (settings.options.Arguments && !TrainKind(3))) {
        error = lead + ": the database did not store the training";
        return false;
    }
    if (TrainedEssays() <= 0) {
        error = lead + ": no essay could be trained";
        return false;
    }
    progress(lead + ": scoring " + std::to_string(f.heldOut) + " held-out essays");
    gScoringOptions = settings.options;
    gScoringOptions.What = kScoreTrial;
    gScoringOptions.ShowErrors = 0;
    gScoringOptions.LogAll = 0;
    ScoreEssays();
    f.table = LastScoringRun().Table();
    f.essays = LastScoringRun().essays;
    f.figures = ComputeAgreement(f.table);
    return true;
}

}  // namespace

bool ListTrainingEssays(std::vector<std::vector<std::string>>& essays, std::string& error) {
    essays.clear();
    for (int32_t g = 1; g <= gProject.incats; ++g) {
        const std::string folder =
            g < static_cast<int32_t>(gProject.path2train.size()) ? gProject.path2train[g] : "";
        std::vector<std::string> names;
        if (folder.empty() || !ListEssayFiles(folder, names)) {
            error = "the training folder of group " + std::to_string(g) + " (" + folder +
                    ") cannot be read";
            return false;
        }
        // A fold's training passes an unreadable essay over and fails; say which essay and why
        // before any fold starts, rather than blaming the database afterwards.
        const std::string base = !folder.empty() && folder.back() != '/' ? folder + "/" : folder;
        for (const std::string& name : names) {
            if (const std::string why = EssayUnreadable(base + name); !why.empty()) {
                error = "the training essay " + base + name + " cannot be read: " + why;
                return false;
            }
        }
        essays.push_back(std::move(names));
    }
    return true;
}

bool ReadTrainedEssays(std::vector<std::vector<std::string>>& essays, std::string& error) {
    essays.assign(static_cast<std::size_t>(std::max<int32_t>(gProject.incats, 0)), {});
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(1, CalibTrainedSql()))) {
        error = "the database cannot list the trained essays: " + DatabaseMessage();
        return false;
    }
    while (SQL_Okay(SQL_FetchResult(1, 1, 0)) && !SQL_EndOfData(1, 1)) {
        const std::string path = SQL_ResultColumnStr(1, 1, 1);
        const double group = SQL_ResultColumnFloat(1, 1, 2);
        // Rows of a group the project no longer has take no part.
        if (group >= 1 && group <= static_cast<double>(essays.size())) {
            essays[static_cast<std::size_t>(group) - 1].push_back(path);
        }
    }
    for (std::vector<std::string>& group : essays) {
        // The folder listing's order, so that a seed deals the same folds.
        std::sort(group.begin(), group.end());
        for (const std::string& path : group) {
            if (const std::string why = EssayUnreadable(path); !why.empty()) {
                error = "the trained essay " + path + " cannot be read: " + why;
                return false;
            }
        }
    }
    return true;
}

bool RunCrossValidation(const CrossValidationSettings& settings,
                        const std::vector<std::vector<std::string>>& essays,
                        CrossValidationResult& result, std::string& error,
                        const std::function<void(const std::string&)>& progress) {
    const int32_t k = settings.folds;
    std::vector<int64_t> sizes;
    for (std::size_t g = 0; g < essays.size(); ++g) {
        sizes.push_back(static_cast<int64_t>(essays[g].size()));
        if (sizes.back() < k) {
            error = "group " + std::to_string(g + 1) + " has " + std::to_string(sizes.back()) +
                    " trained essays, fewer than the " + std::to_string(k) +
                    " folds (every fold needs an essay of every group)";
            return false;
        }
    }
    const std::string blank = FindTemplate();
    if (blank.empty()) {
        error = std::string("the template database ") + kTemplateName + " was not found";
        return false;
    }
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        error = "cannot make a temporary folder";
        return false;
    }

    result = CrossValidationResult{};
    result.folds = k;
    result.seed = settings.seed;
    result.groups = gProject.incats;
    result.model = settings.options.Model;
    result.words = settings.options.Words != 0;
    result.phrases = settings.options.Phrases != 0;
    result.arguments = settings.options.Arguments != 0;
    const auto assignment = StratifiedFolds(sizes, k, settings.seed);
    // The tenths come from a seed of their own, so that they cut across the folds.
    std::vector<std::vector<int32_t>> parts;
    if (settings.trainPercent < 100) {
        parts = StratifiedFolds(sizes, 10, settings.seed ^ 0x5DEECE66Dull);
    }
    const int32_t keep = std::max(1, settings.trainPercent / 10);

    SavedState saved;
    for (int32_t fold = 1; fold <= k; ++fold) {
        const std::string root = scratch.Path() + std::to_string(fold) + "/";
        FoldResult f;
        f.fold = fold;
        gProject = saved.Project();
        if (!LinkFold(essays, assignment, fold, parts, keep, root, f, error)) return false;
        if (!RunFold(settings, blank, root, f, error, progress)) return false;
        if (result.summary.empty()) result.summary = LastScoringRun().summary;
        result.perFold.push_back(std::move(f));
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    SummariseFolds(result);
    return true;
}

bool RunLearningCurve(const CrossValidationSettings& settings,
                      const std::vector<std::vector<std::string>>& essays, LearningCurve& curve,
                      std::string& error, const std::function<void(const std::string&)>& progress) {
    curve = LearningCurve{};
    curve.folds = settings.folds;
    curve.seed = settings.seed;
    curve.model = settings.options.Model;
    for (int32_t percent : CurvePercents()) {
        CrossValidationSettings at = settings;
        at.trainPercent = percent;
        CrossValidationResult result;
        const std::string lead = std::to_string(percent) + "% of the training essays, ";
        if (!RunCrossValidation(at, essays, result, error,
                                [&](const std::string& step) { progress(lead + step); })) {
            return false;
        }
        if (curve.summary.empty()) curve.summary = result.summary;
        curve.points.push_back(CurvePoint(percent, result));
    }
    return true;
}

}  // namespace tav

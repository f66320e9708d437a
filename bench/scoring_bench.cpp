// SPDX-License-Identifier: Apache-2.0
// Scoring throughput on real mail: trains words (both tables) on about 1,500 essays of the
// Spam Assassin corpus, then scores those essays in a Train run under the multinomial and the
// Bernoulli model (words only) and prints essays/s. The Bernoulli vocabulary is read once per
// run, which the printed count of vocabulary loads shows.
// Usage: scoring_bench CORPUS   (the folder scripts/fetch-corpus.sh prints; holds train/)
#include <odelix.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/project_info.h"
#include "scoring/bernoulli_scorer.h"
#include "scoring/score_essays.h"
#include "training/scoring_options.h"
#include "training/training_run.h"
#include "ui/headless_window_system.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEssays = 1500;

// Links the first files of each group folder into the bench's own training folders.
std::vector<std::string> LinkGroups(const fs::path& train, const fs::path& work) {
    std::vector<fs::path> groups;
    for (const auto& e : fs::directory_iterator(train)) {
        if (e.is_directory()) groups.push_back(e.path());
    }
    std::sort(groups.begin(), groups.end());
    std::vector<std::vector<fs::path>> files(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const auto& e : fs::directory_iterator(groups[g])) files[g].push_back(e.path());
        std::sort(files[g].begin(), files[g].end());
    }
    // Round robin over the groups until kEssays are taken, so small groups are taken whole.
    std::vector<std::string> folders;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        folders.push_back((work / ("g" + std::to_string(g + 1))).string() + "/");
        fs::create_directories(folders.back());
    }
    std::size_t taken = 0;
    for (std::size_t i = 0; taken < kEssays; ++i) {
        bool any = false;
        for (std::size_t g = 0; g < groups.size() && taken < kEssays; ++g) {
            if (i >= files[g].size()) continue;
            fs::create_symlink(files[g][i], folders[g] + files[g][i].filename().string());
            ++taken;
            any = true;
        }
        if (!any) break;
    }
    return folders;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scoring_bench CORPUS (the folder that holds train/)\n");
        return 2;
    }
    char tmpl[] = "/tmp/tavolin-scoring-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path work = tmpl;
    {
        std::ofstream(work / "odbcinst.ini")
            << "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
        std::ofstream(work / "odbc.ini") << "";
    }
    setenv("ODBCSYSINI", work.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (work / "odbc.ini").c_str(), 1);

    const std::vector<std::string> folders =
        LinkGroups(fs::absolute(fs::path(argv[1]) / "train"), work);
    const fs::path db = work / "bench.db";
    fs::copy_file(TAVOLIN_BUILD_DATA_DIR "/blank.db", db);

    tav::HeadlessWindowSystem ws;
    tav::SetWindowSystem(&ws);
    tav::ProjectInfo& p = tav::gProject;
    tav::ResetGroups(p, static_cast<int16_t>(folders.size()));
    for (std::size_t g = 1; g <= folders.size(); ++g) {
        p.path2train[g] = folders[g - 1];
        p.priors[g] = 1.0 / static_cast<double>(folders.size());
    }
    p.sname = "bench";
    p.path2root = work.string() + "/";
    p.common = 1000;
    p.rare = 40;
    p.lowinfo = 0.3;

    SQL_Init();
    int32_t prompt = 0;
    if (SQL_OpenDatabase(1, "DRIVER=SQLite3;Database=" + db.string() + ";", prompt) > 1) {
        std::fprintf(stderr, "cannot open %s\n", db.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    tav::TrainKind(1);
    std::printf("trained     %.1f s (words, both tables)\n", Seconds(start));

    int failures = 0;
    for (int model : {1, 2}) {
        tav::ScoringOptions& o = tav::gScoringOptions;
        o = tav::ScoringOptions{};
        o.What = 2;
        o.Model = model;
        o.LogAll = 1;
        ws.PaneSetText("");
        start = std::chrono::steady_clock::now();
        tav::ScoreEssays();
        const double seconds = Seconds(start);
        const std::string pane = ws.PaneText();
        const std::size_t accuracy = pane.find("Accuracy =");
        const std::string accuracyText =
            accuracy == std::string::npos ? "?" : pane.substr(accuracy + 11, 8);
        // Every essay read and scored has one row in the scoring log, after the header.
        std::ifstream log(p.path2root + "bench.csv");
        int scored = -1;
        for (std::string line; std::getline(log, line);) ++scored;
        if (scored <= 0) ++failures;
        std::printf("%-11s %.1f essays/s (%d essays in %.2f s, accuracy %s, incl. recomputation)\n",
                    model == 1 ? "multinomial" : "bernoulli", scored / seconds, scored, seconds,
                    accuracyText.c_str());
    }
    std::printf("vocabularies held after the runs: %d\n", tav::BernoulliCacheCount());
    SQL_CloseDatabase(1);
    SQL_Shutdown();
    tav::SetWindowSystem(nullptr);
    fs::remove_all(work);
    return failures == 0 ? 0 : 1;
}

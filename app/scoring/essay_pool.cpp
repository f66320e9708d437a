// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_pool.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "scoring/essay_evidence.h"
#include "scoring/score_essays.h"
#include "sources/essay_source.h"
#include "training/essay_digest.h"
#include "training/essay_file.h"
#include "training/token_store.h"

namespace tav {

bool ReadEssayPool(const std::string& folder, std::vector<PoolEssay>& pool,
                   std::vector<std::string>& unread) {
    namespace fs = std::filesystem;
    // Only the pool is emptied; `unread` is appended to, so names from an earlier call stay in it.
    pool.clear();
    std::error_code ec;
    std::vector<std::string> paths;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return false;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would not keep the iterator out of a dot folder, and files
            // with ordinary names inside it would still be listed.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) paths.push_back(it->path().string());
    }
    // Directory order is unspecified. Sorting fixes each essay's pool index, which also settles
    // ties in the ranking.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        PoolEssay e;
        e.path = path;
        std::string why;
        if (!ReadEssayFile(path, e.bytes, &why)) {
            unread.push_back(path + " (" + why + ")");
            continue;
        }
        // Conversion works on a copy, because DropTrainedEssays needs the digest of the file's
        // untouched bytes.
        e.text = e.bytes;
        if (!ToEssayText(path, e.text, gProject.text, &why)) {
            unread.push_back(path + " (" + why + ")");
            continue;
        }
        pool.push_back(std::move(e));
    }
    return true;
}

bool DropTrainedEssays(std::vector<PoolEssay>& pool) {
    std::vector<std::string> digests;
    // On failure the pool is left as it was.
    if (!QueryTexts(TrainedDigestsSql(), 256, digests)) return false;
    const std::set<std::string> trained(digests.begin(), digests.end());
    std::erase_if(pool,
                  [&](const PoolEssay& e) { return trained.count(EssayDigest(e.bytes)) > 0; });
    return true;
}

void ScorePool(const std::vector<PoolEssay>& pool, const ScoringSnapshot& snapshot,
               PoolScores& scored) {
    // Both vectors get their full size before any thread starts, so each thread writes to elements
    // of its own and no lock is needed.
    scored.scores.assign(pool.size(), {});
    scored.telling.assign(pool.size(), {});
    // The snapshot only reads, so the essays are shared out over the cores.
    const std::size_t threads =
        std::max<std::size_t>(1, std::min<std::size_t>(std::thread::hardware_concurrency(), 8));
    auto work = [&](std::size_t first) {
        // With 4 threads, the one starting at 1 takes essays 1, 5, 9 and so on.
        for (std::size_t i = first; i < pool.size(); i += threads) {
            scored.scores[i] = snapshot.Score(pool[i].text, kAllKinds);
            scored.telling[i] = TellingTokens(pool[i].text, snapshot, kTellingTokens);
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread takes share 0 itself. A pool of 3 with 8 threads starts two helpers, and
    // the stride of 8 still covers essays 0, 1 and 2.
    for (std::size_t t = 1; t < threads && t < pool.size(); ++t) helpers.emplace_back(work, t);
    work(0);
    // The helpers use this function's locals by reference, and destroying an unjoined thread would
    // end the program.
    for (std::thread& t : helpers) t.join();
}

}  // namespace tav

namespace tav {

bool RankEssayPool(const std::vector<PoolEssay>& pool, RankStrategy strategy, std::size_t count,
                   ScoringSnapshot& snapshot, PoolScores& scored,
                   std::vector<RankedEssay>& ranked) {
    // A failed load returns before `scored` and `ranked` are touched. On success each ranked
    // entry's `index` points into both `pool` and `scored`, so the pool must keep its order while
    // they are in use.
    if (!LoadScoringModel(snapshot)) return false;
    ScorePool(pool, snapshot, scored);
    ranked = RankEssays(scored.scores, scored.telling, strategy, count);
    return true;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "training/calib_lookahead.h"

#include <odelix.h>

#include <algorithm>

#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "text/wide_text_columns.h"
#include "training/literal_lists.h"
#include "training/statement_timing.h"
#include "training/store_queries.h"

namespace tav {
namespace {

// Files whose rows one query reads: a batch's second of work, most often, and one statement
// well below the length limit for ordinary paths.
constexpr std::size_t kLookaheadFiles = 256;
// Width DigestDiffers gives QueryTexts for the digest column: EssayDigest writes two digits for
// each of SHA-256's 32 bytes.
constexpr std::size_t kDigestLength = 64;

}  // namespace

// Keeps a reference to `selected`, not a copy: the vector must outlive this object and stay
// unchanged, because a place in it names the file in later calls.
CalibLookahead::CalibLookahead(const std::vector<std::string>& selected, int g)
    : selected_(selected), g_(g) {}

// Replaces the window of rows instead of adding to it, so memory stays bounded and a reference
// into rows_ ends here. `at` must be a place within selected_.
bool CalibLookahead::Load(std::size_t at) {
    rows_.clear();
    loadedFrom_ = at;
    // With 600 files, at = 0 reads places 0 to 255, and at = 512 reads only 512 to 599.
    loadedTo_ = std::min(selected_.size(), at + kLookaheadFiles);
    const std::vector<std::string> paths(
        selected_.begin() + static_cast<std::ptrdiff_t>(at),
        selected_.begin() + static_cast<std::ptrdiff_t>(loadedTo_));
    WideTextColumns buffers(kLongestPath);
    return ForEachPathList(paths, [&](const std::string& list) {
        if (!RunStoreSql(CalibRowsSql(g_, list))) return false;
        TimedCall timed(StatementKind::Query);
        for (;;) {
            const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
            // 100 is the "no data" code: this list of paths is done, which is a success even if it
            // had no rows.
            if (rc == 100 || SQL_EndOfData(kDb, kStmt)) return true;
            if (!SQL_Okay(rc)) return false;
            // A file with two rows in the group counts as its first, as one query per file read it.
            auto [row, added] = rows_.try_emplace(SQL_ResultColumnStr(kDb, kStmt, 1));
            if (!added) continue;
            // Result columns count from 1: the path is 1, the flags are 2 to 4, the digest is 5.
            for (int i = 0; i < 3; ++i)
                row->second.flags[i] = SQL_ResultColumnFloat(kDb, kStmt, i + 2);
            row->second.digest = SQL_ResultColumnStr(kDb, kStmt, 5);
        }
    });
}

int CalibLookahead::Flags(std::size_t at, double flags[3]) {
    std::fill(flags, flags + 3, 0.0);
    if ((at < loadedFrom_ || at >= loadedTo_) && !Load(at)) {
        // Load sets the range before it queries. Emptying it makes the next call load again;
        // otherwise files whose rows were not reached would pass for files without a row.
        loadedTo_ = loadedFrom_;
        return -1;
    }
    const auto row = rows_.find(selected_[at]);
    if (row == rows_.end()) return 0;
    std::copy(row->second.flags, row->second.flags + 3, flags);
    return 1;
}

int CalibLookahead::DigestDiffers(std::size_t at, const std::string& digest) {
    double flags[3];
    const int row = Flags(at, flags);
    if (row < 0) return -1;
    if (row == 0) return 0;
    // Flags returned 1, so the row is in rows_ and the lookup cannot miss.
    const std::string& kept = rows_.find(selected_[at])->second.digest;
    return !kept.empty() && kept != digest ? 1 : 0;
}

// Files part three ways: new ones are gathered into multi-row inserts, known ones counted for
// words are updated singly because each has its own digest, and known ones of another kind share
// one update per path list.
bool RecordCounted(const std::vector<CalibRecord>& files, int g, int32_t kind) {
    std::vector<std::string> set;
    const std::string head = CalibInsertHeadSql(kind);
    std::string insert;
    for (const CalibRecord& f : files) {
        if (f.hasRow && kind != kWord) {
            set.push_back(f.path);
            continue;
        }
        if (f.hasRow) {
            // Words counted again after untraining: the row takes the new digest.
            if (!RunStoreSql(CalibSetSql(f.path, g, kind, f.digest))) return false;
            continue;
        }
        const std::string row = CalibInsertRowSql(f.path, g, kind, f.digest);
        // The 1 is the comma between rows. A row that exceeds the bound by itself is still sent,
        // alone, since an empty `insert` never triggers the flush.
        if (!insert.empty() && head.size() + insert.size() + row.size() + 1 > kStatementBytes) {
            if (!RunStoreSql(head + insert)) return false;
            insert.clear();
        }
        if (!insert.empty()) insert += ',';
        insert += row;
    }
    // Sends the last rows, which never reached the bound.
    if (!insert.empty() && !RunStoreSql(head + insert)) return false;
    return ForEachPathList(
        set, [&](const std::string& list) { return RunStoreSql(CalibSetManySql(g, kind, list)); });
}

int DigestDiffers(const std::string& path, int g, const std::string& digest) {
    std::vector<std::string> kept;
    if (!QueryTexts(CalibDigestSql(path, g), kDigestLength, kept)) return -1;
    // No row and a row without a digest both count as no difference, as in the lookahead's method.
    if (kept.empty() || kept[0].empty()) return 0;
    return kept[0] != digest ? 1 : 0;
}

}  // namespace tav

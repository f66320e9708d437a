// SPDX-License-Identifier: Apache-2.0
// The token store: every statement that reads or changes the token tables, together with its
// execution on database 1, statement 1. Counts move in batches (many essays gathered in memory,
// then a few set-based statements), inside write transactions that one writer holds at a time.
// The few texts that differ between database engines live in one place in token_store.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/statement_result.h"
#include "training/known_filter.h"
#include "training/token_batch.h"

namespace tav {

// ---- the counts of a batch (TokenCounts, token_batch.h) ----

// Adds the counts: known tokens gain v and w, new ones are inserted with them and their stop
// flag. False when a statement failed; the caller rolls the transaction back. With a filter
// that holds every token of the table and kind, only the tokens it perhaps holds are looked
// up; the new ones go into it.
bool AddCounts(const TokenCounts& counts, KnownFilter* filter = nullptr);
// Subtracts the counts from the known tokens, never below 0; unknown tokens are ignored.
bool SubtractCounts(const TokenCounts& counts);
// A new token's stop flag: the token, or for a two-word token its first word, else its second
// word, is on the stop-word list.
int StopFlag(const std::string& token);

// Moves trainsize's essay count of group g by `essays` (negative to lower it).
bool AddTrainedEssays(int g, int64_t essays);

// Which of the batch's tokens the table holds for the kind: known[i] for Entries()[i]. Only the
// entries with ask[i] set are looked up (all when ask is empty); the others stay unknown.
bool KnownTokens(const TokenCounts& counts, const std::vector<char>& ask, std::vector<char>& known);

// ---- reading the model for scoring ----

// One selected row as the scorers read it: the token and p1..pn (index g).
// Runs a select whose column 1 is vocab and whose columns firstP.. are p1..pn, and hands each
// row whole to `row` (vocab, and p with p(g) at [g]); false when it fails.
bool ReadModelRows(const std::string& select, std::size_t longest, int firstP, int groups,
                   const std::function<void(const std::string&, const double*)>& row);

// ---- write transactions ----

// A run that writes: autocommit off while it lives, back on after (also after a failure).
class WriteSession {
  public:
    WriteSession();
    ~WriteSession();
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;
};

// Starts a write transaction by taking the project's writer lock first (raising the model's
// write counter), so that what the transaction reads (which files are trained) cannot go stale
// before it commits: a second writer waits until this one commits, or on a cluster one of two
// concurrent writers is refused at commit. False, with the reason in `why`, when it cannot, and
// when model or trainsize does not hold its one row (a damaged database).
// A transaction that changes no counts (a recomputation) gives `certify` false: on a cluster
// node it then leaves the shared row alone and conflicts only on the rows it rewrites, so that
// a long recomputation is not refused for every batch of another kind committed meanwhile (its
// stamp names the counts version it read, and goes stale by itself when counts move). Elsewhere
// it takes the lock as every writer does.
bool BeginWrite(std::string& why, bool certify = true);
// Inside a write transaction that changes counts: the raised write counter becomes the counts
// version, which every stamp of stored probabilities is compared with. kind 1..3 for a batch
// of one kind (the other kinds' stamps stay current), 0 for every kind.
bool MarkCountsChanged(int32_t kind = 0);
// Commits; on failure rolls back for real and gives the database's reason. On a cluster node a
// transaction that took the shared row first makes sure it still holds it: a cluster that
// aborted it for another node's commit may have said so to none of its statements, which then
// ran in a new transaction of their own; that one is rolled back, and the batch is tried again.
bool CommitWrite(std::string& why);
// Whether the last CommitWrite found its transaction aborted by the cluster (a transient
// refusal, as a deadlock is).
bool TransactionLostToCluster();
void RollbackWrite();
// The database's message for the first failure since the transaction began.
std::string StoreFailure();

// Held while a command reads the model (scoring, top tokens, explaining): one transaction that
// reads a single snapshot of the committed tables and writes nothing, so trainers never wait
// for it and it waits for no trainer. Ends with a rollback.
class ConsistentReads {
  public:
    ConsistentReads();
    ~ConsistentReads();
    ConsistentReads(const ConsistentReads&) = delete;
    ConsistentReads& operator=(const ConsistentReads&) = delete;

    // The database's message when the snapshot could not be begun ("" when it is held); the
    // caller then stops, after telling the user (TellNotHeld).
    const std::string& Failure() const { return failure_; }
    void TellNotHeld() const;

  private:
    bool held_ = false;
    std::string failure_;
};

// ---- single statements (calib, statistics) ----

struct StoreCallStats {
    int64_t statements = 0;
    int64_t libraryNanos = 0;  // inside odelix and the driver
    // By kind of statement: 0 queries, 1 updates, 2 inserts, 3 transaction ends.
    int64_t count[4] = {};
    int64_t nanos[4] = {};
};

StoreCallStats& StoreStats();

// Runs a statement; true when the database accepted it (touching no row included).
bool RunStoreSql(const std::string& sql);
// Runs a statement and tells its outcome, for callers that need a row to be touched; `change`
// for an UPDATE or DELETE, whose "no rows" is also read from the count of rows changed.
StatementResult StoreStatement(const std::string& sql, bool change = false);
// The message for a trainsize table that does not hold exactly one row.
std::string DamagedTrainsizeText(double rows);

// Runs a query and collects column 1 of every row, unchanged and whole (never through the
// display-text getter). `longest` is the longest text the column can hold; the library's
// automatic buffers are raised to it for this query. False when the query or a fetch fails.
bool QueryTexts(const std::string& sql, size_t longest, std::vector<std::string>& texts);
// The same, handing each text to `each` instead of keeping them all.
bool QueryEachText(const std::string& sql, size_t longest,
                   const std::function<void(const std::string&)>& each);

// Runs a query and reads the first row's columns 1..count as numbers (0 when there is none).
// Returns 1 when a row was read, 0 when there was no row, -1 when the query failed.
int QueryRow(const std::string& sql, int count, double* values);

// ---- calib rows of a training batch ----

// The calib rows of the files a batch is about to count, read many at a time inside its write
// transaction (one query instead of one or two per file).
class CalibLookahead {
  public:
    // The group's selected files in the order the batch reads them.
    CalibLookahead(const std::vector<std::string>& selected, int g);

    // The file's flags (isinwords, isinphrases, isinargs): 1 with a row, 0 without (flags 0),
    // -1 when the query failed. `at` is the file's place in `selected`, from which the next
    // files' rows are read along with it.
    int Flags(std::size_t at, double flags[3]);
    // As DigestDiffers, from the row Flags read for the file.
    int DigestDiffers(std::size_t at, const std::string& digest);
    // For a file without a row: the group's record of the same essay (by digest) whose file is
    // gone, moved to this path inside the open transaction, with its flags. 1 when one was
    // moved, 0 when there is none, -1 when a statement failed.
    int MovedRecord(std::size_t at, const std::string& digest, double flags[3]);

  private:
    struct Row {
        double flags[3] = {};
        std::string digest;
    };
    bool Load(std::size_t at);

    const std::vector<std::string>& selected_;
    int g_;
    std::size_t loadedFrom_ = 0, loadedTo_ = 0;  // selected_[from, to) are read
    std::unordered_map<std::string, Row> rows_;
};

// For an essay at `path` without a record: a record of the same essay (by digest) in group g
// (any group when g is 0) whose file is gone is moved to `path`, inside the open transaction.
// 1 when one was moved, 0 when there is none, -1 when a statement failed.
int FollowMovedRecord(const std::string& path, int g, const std::string& digest);

// A counted file's calib record: updated when the file has a row, inserted when not.
struct CalibRecord {
    std::string path;
    bool hasRow = false;
    std::string digest;
};
// Writes the records of a batch's files for the kind, many in one statement.
bool RecordCounted(const std::vector<CalibRecord>& files, int g, int32_t kind);

// Whether an essay's digest (`EssayDigest` of its bytes) differs from the one calib keeps of what
// was counted for group g: 1 they differ, 0 they match or calib has none (trained before it kept
// digests), -1 the query failed.
int DigestDiffers(const std::string& path, int g, const std::string& digest);

}  // namespace tav

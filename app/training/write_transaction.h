// SPDX-License-Identifier: Apache-2.0
// Write transactions on database 1: a write session (autocommit off while a run writes) and one
// transaction that takes the project's writer lock when it begins and is rolled back when it
// goes out of scope uncommitted, so that no exit of a writer leaves it open.
#pragma once

#include <cstdint>

#include "project/database_failure.h"

namespace tav {

// A run that writes: autocommit off while it lives, back on after (also after a failure).
class WriteSession {
  public:
    WriteSession();
    ~WriteSession();
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;
};

// Begins by taking the project's writer lock (raising the model's write counter), so that what
// the transaction reads (which files are trained) cannot go stale before it commits: a second
// writer waits until this one commits, or on a cluster one of two concurrent writers is refused
// at commit. It cannot begin when the lock is refused, and when model or trainsize does not hold
// its one row (a damaged database).
// A transaction that changes no counts (a recomputation) gives `certify` false: on a cluster
// node it then leaves the shared row alone and conflicts only on the rows it rewrites, so that a
// long recomputation is not refused for every batch of another kind committed meanwhile (its
// stamp names the counts version it read, and goes stale by itself when counts move). Elsewhere
// it takes the lock as every writer does.
// Whatever ends it unsuccessfully is written to `failure`, which the caller owns.
class WriteTransaction {
  public:
    explicit WriteTransaction(DatabaseFailure& failure, bool certify = true);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Whether it began; when not, the failure says why and nothing is open.
    bool Begun() const { return open_; }
    // Commits; on failure rolls back for real and records the database's reason. False also
    // when it is not open.
    bool Commit();
    // Records the failure of the statement that has just failed in it and rolls back; false,
    // for the caller to return.
    bool Fail();
    // Gives up everything it did (a batch interrupted by a signal).
    void Rollback();

  private:
    DatabaseFailure& failure_;
    bool open_ = false;
    // On a cluster node, the write counter as this transaction raised it (-1: not taken). A
    // cluster that aborted the transaction for another node's commit may have said so to none
    // of its statements, which then ran in a new transaction: Commit finds the counter changed,
    // rolls that back and records a transient refusal, so the batch is tried again.
    double heldWrites_ = -1;
};

// Inside a write transaction that changes counts: the raised write counter becomes the counts
// version, which every stamp of stored probabilities is compared with. kind 1..3 for a batch of
// one kind (the other kinds' stamps stay current), 0 for every kind.
bool MarkCountsChanged(int32_t kind = 0);

// The message for a trainsize table that does not hold exactly one row.
std::string DamagedTrainsizeText(double rows);

}  // namespace tav

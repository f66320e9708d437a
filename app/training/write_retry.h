// SPDX-License-Identifier: Apache-2.0
// Retrying a write transaction that the database refused for the moment: another writer won a
// deadlock, a lock wait timed out, or a cluster certified a concurrent writer's change first.
// Such a transaction is rolled back and done again whole, after a jittered pause, within limits.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "project/database_failure.h"
#include "project/engine.h"

namespace tav {

// How long a run keeps trying one transaction: tries in all, and seconds since its first try.
// The user sets them as TAVOLIN_WRITE_RETRIES="TRIES/SECONDS" in the environment (one try: no
// retry); anything else keeps the defaults.
struct RetryLimits {
    int32_t tries = 20;
    int32_t seconds = 300;
};
RetryLimits ParseRetryLimits(const char* text);
RetryLimits& WriteRetryLimits();

// Whether a refusal is worth another try: serialization failure or deadlock (SQLSTATE 40001,
// 40P01, MariaDB 1213, which a cluster's certification failure also gives) and MariaDB's lock
// wait timeout (1205). On a cluster node a duplicate key (MariaDB 1062) is one too: a concurrent
// writer on another node whose commit the node applied while this transaction was being
// aborted for it, which the server does not always report as the deadlock it is; the next try's
// "already counted?" check then sees that writer's rows. Everything else (rights, a read-only
// file, a full disk, SQLite's "database is locked" after its own busy wait, a duplicate key on
// a single server, where the writer lock rules a concurrent writer out) is permanent.
// On a cluster node, MariaDB's 1180 ("not connected to Primary Component" at COMMIT) and 1047
// ("WSREP has not yet prepared node for application use") are transient too: the node was cut
// off from the others while the cluster formed again after losing a node, and takes writes
// again once it is back in the primary component.
// IsTransient judges a failure of the open database so.
bool IsTransientRefusal(Engine engine, const std::string& sqlState, int32_t nativeCode,
                        bool clusterNode = false);
inline constexpr int32_t kNotInPrimaryComponent = 1180;
inline constexpr int32_t kNodeNotReady = 1047;
// Whether a refusal is one of those two, for which a retry first waits until the node is ready.
bool IsClusterAbsence(Engine engine, int32_t nativeCode, bool clusterNode);

// The database's reason as a teacher understands it when it says the server (or cluster node)
// is gone or cut off from its cluster; any other reason as it is.
std::string ReasonInWords(const std::string& why);

bool IsTransient(const DatabaseFailure& failure);

// How one try of a write transaction ended.
enum class WriteEnd { Committed, Refused, Interrupted };

// What the progress window `progress` (when there is one) shows while a refused transaction
// waits for its next try: `status` + " - retrying (another writer)" at `percent`.
struct RetryNote {
    int32_t progress = 0;
    int32_t percent = 0;
    std::string status;
};

// The one loop for refusals of the moment: runs `attempt` (one whole transaction, which writes
// its failure into the record it is given) until it commits, is interrupted, or is refused for
// good: a refusal that is not transient, or one past the limits. Between tries it pauses
// (jittered, doubling) while the window keeps answering. The last try's failure is left in
// `failure`.
WriteEnd RetryWrites(const std::function<WriteEnd(DatabaseFailure&)>& attempt,
                     DatabaseFailure& failure, const RetryNote& note = {});

// What a write transaction run by RunWriteTransaction changes.
enum class Writes {
    Counts,        // token counts: it marks the counts changed (purge, erase)
    Records,       // other rows, under the writer lock (relinking, importing tables)
    Probabilities  // stored probabilities: no certification on a cluster's shared row
};

// Runs `body` (its statements on database 1) in one write transaction of the kind and runs it
// again whole after a transient refusal. False, with the failure in `failure`, when it failed
// for good (rolled back).
bool RunWriteTransaction(Writes writes, const std::function<bool()>& body, DatabaseFailure& failure,
                         int32_t progress = 0);

// The words the progress line adds while a transaction waits for its next try.
inline constexpr char kRetryingText[] = "retrying (another writer)";
// ... and while it waits for its cluster node to join the cluster again.
inline constexpr char kRejoiningText[] = "waiting for the database cluster to form again";

}  // namespace tav

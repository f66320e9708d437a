// SPDX-License-Identifier: Apache-2.0
#include "training/write_retry.h"

#include <odelix.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "training/write_transaction.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// Repeats a write transaction until it commits or its refusal counts as final. RunWriteTransaction
// wraps one transaction and its body into an attempt, and RetryWrites calls that attempt in a
// loop. The DatabaseFailure record connects them: the attempt fills it, IsTransient and
// IsClusterAbsence judge it, and the caller gets the last one. An attempt must have rolled back
// before it returns Refused, since the next try starts from nothing.
constexpr auto kFirstPause = std::chrono::milliseconds(50);
constexpr auto kLongestPause = std::chrono::milliseconds(2000);
constexpr auto kPauseSlice = std::chrono::milliseconds(20);
constexpr auto kReadyPoll = std::chrono::milliseconds(250);

}  // namespace

RetryLimits ParseRetryLimits(const char* text) {
    RetryLimits limits;
    if (text == nullptr) return limits;
    int tries = 0, seconds = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "5/60" converts two items and is taken, "5/60s" converts
    // three and "5" only one, so both keep the defaults. Either both numbers are taken or neither.
    if (std::sscanf(text, "%d/%d%c", &tries, &seconds, &rest) == 2 && tries >= 1 && seconds >= 0) {
        limits.tries = tries;
        limits.seconds = seconds;
    }
    return limits;
}

RetryLimits& WriteRetryLimits() {
    // The environment is read once, at the first call. The reference is to the one shared object,
    // so a change made through it holds for later runs too.
    static RetryLimits limits = ParseRetryLimits(std::getenv("TAVOLIN_WRITE_RETRIES"));
    return limits;
}

bool IsClusterAbsence(Engine engine, int32_t nativeCode, bool clusterNode) {
    return engine == Engine::Mariadb && clusterNode &&
           (nativeCode == kNotInPrimaryComponent || nativeCode == kNodeNotReady);
}

bool IsTransientRefusal(Engine engine, const std::string& sqlState, int32_t nativeCode,
                        bool clusterNode) {
    // SQLSTATE is compared for every engine; the native numbers below mean this only on MariaDB.
    if (sqlState == "40001" || sqlState == "40P01") return true;
    if (engine != Engine::Mariadb) return false;
    return nativeCode == 1213 || nativeCode == 1205 || (clusterNode && nativeCode == 1062) ||
           IsClusterAbsence(engine, nativeCode, clusterNode);
}

bool IsTransient(const DatabaseFailure& failure) {
    return IsTransientRefusal(CurrentEngine(), failure.state, failure.native, OnClusterNode());
}

std::string ReasonInWords(const std::string& why) {
    std::string lower = why;
    // The cast matters: tolower is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return lower.find(part) != std::string::npos; };
    if (has("lost connection") || has("server has gone away") || has("can't connect") ||
        has("could not connect") || has("server closed the connection") ||
        has("communication link failure") || has("connection not open")) {
        return "the database server stopped answering - on a cluster, the node this project "
               "reaches is down; train again when it is back, or through another node's data "
               "source (" +
               why + ")";
    }
    if (has("primary component") || has("wsrep has not yet prepared")) {
        return "the database server is cut off from the rest of its cluster and did not join it "
               "again in time; train again once the cluster is whole (" +
               why + ")";
    }
    return why;
}

WriteEnd RetryWrites(const std::function<WriteEnd(DatabaseFailure&)>& attempt,
                     DatabaseFailure& failure, const RetryNote& note) {
    const RetryLimits& limits = WriteRetryLimits();
    const auto start = std::chrono::steady_clock::now();
    // Time spent inside the attempts counts too, and 0 seconds means a single try.
    const auto deadline = start + std::chrono::seconds(limits.seconds);
    auto show = [&](const char* text) {
        if (note.progress == 0) return;
        PROGRESS_SET(note.progress, note.percent,
                     (note.status.empty() ? std::string() : note.status + " - ") + text);
    };
    auto pause = [](std::chrono::milliseconds length) {
        const auto until = std::chrono::steady_clock::now() + length;
        while (std::chrono::steady_clock::now() < until) {
            Ws().PumpMessages();
            std::this_thread::sleep_for(kPauseSlice);
        }
    };
    for (int32_t tries = 1;; ++tries) {
        // Cleared so that a try is never judged by the codes of the one before it.
        failure = DatabaseFailure{};
        const WriteEnd end = attempt(failure);
        // A statement that a signal's watcher cancelled is not tried again: the program ends.
        if (end != WriteEnd::Refused || InterruptSignal() != 0 || !IsTransient(failure) ||
            tries >= limits.tries || std::chrono::steady_clock::now() >= deadline) {
            return end;
        }
        // A node cut off from its cluster takes no write until the cluster has formed again:
        // the transaction waits for that (within the run's time), then tries again as after
        // any refusal.
        if (IsClusterAbsence(CurrentEngine(), failure.native, OnClusterNode())) {
            show(kRejoiningText);
            while (!ClusterNodeReady()) {
                // Here `end` is Refused and `failure` still holds the cluster's code, so the
                // caller learns why the wait was given up.
                if (std::chrono::steady_clock::now() >= deadline) return end;
                pause(kReadyPoll);
            }
        }
        show(kRetryingText);
        // Doubling pauses, each drawn between half and the whole, so that writers refused
        // together do not meet again at the same moment; the window keeps answering meanwhile.
        static std::mt19937 random{std::random_device{}()};
        // The first ceiling is 50 * 2 = 100 ms, so the pause is 50 to 100 ms; the fifth is 1600,
        // and from the sixth on 3200 is cut to 2000. Capping the shift at 6 keeps it from
        // overflowing at high try counts.
        const auto ceiling = std::min(kLongestPause, kFirstPause * (1 << std::min(tries, 6)));
        std::uniform_int_distribution<long long> draw(ceiling.count() / 2, ceiling.count());
        pause(std::chrono::milliseconds(draw(random)));
    }
}

bool RunWriteTransaction(Writes writes, const std::function<bool()>& body, DatabaseFailure& failure,
                         int32_t progress) {
    // Outlives all the tries, so autocommit stays off between them.
    WriteSession session;
    const auto attempt = [&](DatabaseFailure& refused) {
        WriteTransaction transaction(refused, writes != Writes::Probabilities);
        if (!transaction.Begun()) return WriteEnd::Refused;
        // The body may run several times, so whatever it gathers in memory must start afresh on
        // each run.
        if ((writes == Writes::Counts && !MarkCountsChanged()) || !body()) {
            // Must directly follow the failed statement, whose error it collects before rolling
            // back.
            transaction.Fail();
            return WriteEnd::Refused;
        }
        return transaction.Commit() ? WriteEnd::Committed : WriteEnd::Refused;
    };
    return RetryWrites(attempt, failure, {progress, 0, {}}) == WriteEnd::Committed;
}

}  // namespace tav

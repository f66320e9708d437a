// SPDX-License-Identifier: Apache-2.0
#include "training/write_retry.h"

#include <odelix.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "project/checked_statement.h"
#include "project/statement_result.h"
#include "training/token_store.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {
namespace {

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
    if (std::sscanf(text, "%d/%d%c", &tries, &seconds, &rest) == 2 && tries >= 1 && seconds >= 0) {
        limits.tries = tries;
        limits.seconds = seconds;
    }
    return limits;
}

RetryLimits& WriteRetryLimits() {
    static RetryLimits limits = ParseRetryLimits(std::getenv("TAVOLIN_WRITE_RETRIES"));
    return limits;
}

bool IsClusterAbsence(Engine engine, int32_t nativeCode, bool clusterNode) {
    return engine == Engine::Mariadb && clusterNode &&
           (nativeCode == kNotInPrimaryComponent || nativeCode == kNodeNotReady);
}

bool IsTransientRefusal(Engine engine, const std::string& sqlState, int32_t nativeCode,
                        bool clusterNode) {
    if (sqlState == "40001" || sqlState == "40P01") return true;
    if (engine != Engine::Mariadb) return false;
    return nativeCode == 1213 || nativeCode == 1205 || (clusterNode && nativeCode == 1062) ||
           IsClusterAbsence(engine, nativeCode, clusterNode);
}

namespace {

// The first failure's SQLSTATE and native code; false when there is none.
bool FailureCode(std::string& state, int32_t& native) {
    if (TransactionLostToCluster()) {
        state = "40001";
        native = 1213;
        return true;
    }
    DropLeadingWarnings();
    if (SQL_ErrorCount() > 0) {
        state = SQL_State();
        native = SQL_ErrorNativeCode();
        return true;
    }
    // A checked statement has turned the records into its message already.
    return RecordedFailureCode(state, native);
}

}  // namespace

bool FailureIsTransient() {
    std::string state;
    int32_t native = 0;
    return FailureCode(state, native) &&
           IsTransientRefusal(CurrentEngine(), state, native, OnClusterNode());
}

std::string ReasonInWords(const std::string& why) {
    auto has = [&](const char* part) { return why.find(part) != std::string::npos; };
    if (has("Lost connection") || has("server has gone away") || has("Can't connect") ||
        has("could not connect") || has("server closed the connection")) {
        return "the database server stopped answering - on a cluster, the node this project "
               "reaches is down; train again when it is back, or through another node's data "
               "source (" +
               why + ")";
    }
    if (has("Primary Component") || has("WSREP has not yet prepared")) {
        return "the database server is cut off from the rest of its cluster and did not join it "
               "again in time; train again once the cluster is whole (" +
               why + ")";
    }
    return why;
}

WriteRetry::WriteRetry(int32_t progress)
    : progress_(progress), start_(std::chrono::steady_clock::now()) {}

bool WriteRetry::Again(int32_t percent, const std::string& status) {
    const RetryLimits& limits = WriteRetryLimits();
    const auto deadline = start_ + std::chrono::seconds(limits.seconds);
    std::string state;
    int32_t native = 0;
    if (!FailureCode(state, native) ||
        !IsTransientRefusal(CurrentEngine(), state, native, OnClusterNode()) ||
        tries_ >= limits.tries || std::chrono::steady_clock::now() >= deadline) {
        return false;
    }
    // A node cut off from its cluster takes no write until the cluster has formed again: the
    // batch waits for that (within the run's time), then tries again as after any refusal.
    if (IsClusterAbsence(CurrentEngine(), native, OnClusterNode())) {
        if (progress_ != 0) {
            PROGRESS_SET(progress_, percent,
                         (status.empty() ? std::string() : status + " - ") + kRejoiningText);
        }
        TakeDatabaseFailure();
        while (!ClusterNodeReady()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            const auto until = std::chrono::steady_clock::now() + kReadyPoll;
            while (std::chrono::steady_clock::now() < until) {
                Ws().PumpMessages();
                std::this_thread::sleep_for(kPauseSlice);
            }
        }
    }
    if (progress_ != 0) {
        PROGRESS_SET(progress_, percent,
                     (status.empty() ? std::string() : status + " - ") + kRetryingText);
    }
    // Doubling pauses, each drawn between half and the whole, so that writers refused together
    // do not meet again at the same moment; the window keeps answering meanwhile.
    static std::mt19937 random{std::random_device{}()};
    const auto ceiling = std::min(kLongestPause, kFirstPause * (1 << std::min(tries_, 6)));
    std::uniform_int_distribution<long long> draw(ceiling.count() / 2, ceiling.count());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(draw(random));
    while (std::chrono::steady_clock::now() < until) {
        Ws().PumpMessages();
        std::this_thread::sleep_for(kPauseSlice);
    }
    ++tries_;
    TakeDatabaseFailure();  // the next try records its own failure, if any
    return true;
}

bool WriteTransaction(bool changesCounts, const std::function<bool()>& body, std::string& why,
                      int32_t progress) {
    WriteSession session;
    WriteRetry retry(progress);
    for (;;) {
        if (BeginWrite(why, changesCounts)) {
            if ((!changesCounts || MarkCountsChanged()) && body()) {
                if (CommitWrite(why)) return true;
            } else {
                why = StoreFailure();
                RollbackWrite();
            }
        }
        if (!retry.Again()) return false;
    }
}

}  // namespace tav

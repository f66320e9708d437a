// SPDX-License-Identifier: Apache-2.0
#include "training/write_retry.h"

#include <odelix.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "training/write_transaction.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {
namespace {

constexpr auto kFirstPause = std::chrono::milliseconds(50);
constexpr auto kLongestPause = std::chrono::milliseconds(2000);
constexpr auto kPauseSlice = std::chrono::milliseconds(20);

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

bool IsTransientRefusal(Engine engine, const std::string& sqlState, int32_t nativeCode,
                        bool clusterNode) {
    if (sqlState == "40001" || sqlState == "40P01") return true;
    if (engine != Engine::Mariadb) return false;
    return nativeCode == 1213 || nativeCode == 1205 || (clusterNode && nativeCode == 1062);
}

bool IsTransient(const DatabaseFailure& failure) {
    return IsTransientRefusal(CurrentEngine(), failure.state, failure.native, OnClusterNode());
}

WriteEnd RetryWrites(const std::function<WriteEnd(DatabaseFailure&)>& attempt,
                     DatabaseFailure& failure, const RetryNote& note) {
    const RetryLimits& limits = WriteRetryLimits();
    const auto start = std::chrono::steady_clock::now();
    for (int32_t tries = 1;; ++tries) {
        failure = DatabaseFailure{};
        const WriteEnd end = attempt(failure);
        // A statement that a signal's watcher cancelled is not tried again: the program ends.
        if (end != WriteEnd::Refused || InterruptSignal() != 0 || !IsTransient(failure) ||
            tries >= limits.tries ||
            std::chrono::steady_clock::now() - start >= std::chrono::seconds(limits.seconds)) {
            return end;
        }
        if (note.progress != 0) {
            PROGRESS_SET(
                note.progress, note.percent,
                (note.status.empty() ? std::string() : note.status + " - ") + kRetryingText);
        }
        // Doubling pauses, each drawn between half and the whole, so that writers refused
        // together do not meet again at the same moment; the window keeps answering meanwhile.
        static std::mt19937 random{std::random_device{}()};
        const auto ceiling = std::min(kLongestPause, kFirstPause * (1 << std::min(tries, 6)));
        std::uniform_int_distribution<long long> draw(ceiling.count() / 2, ceiling.count());
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(draw(random));
        while (std::chrono::steady_clock::now() < until) {
            Ws().PumpMessages();
            std::this_thread::sleep_for(kPauseSlice);
        }
    }
}

bool RunWriteTransaction(Writes writes, const std::function<bool()>& body, DatabaseFailure& failure,
                         int32_t progress) {
    WriteSession session;
    const auto attempt = [&](DatabaseFailure& refused) {
        WriteTransaction transaction(refused, writes != Writes::Probabilities);
        if (!transaction.Begun()) return WriteEnd::Refused;
        if ((writes == Writes::Counts && !MarkCountsChanged()) || !body()) {
            transaction.Fail();
            return WriteEnd::Refused;
        }
        return transaction.Commit() ? WriteEnd::Committed : WriteEnd::Refused;
    };
    return RetryWrites(attempt, failure, {progress, 0, {}}) == WriteEnd::Committed;
}

}  // namespace tav

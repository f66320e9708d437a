// SPDX-License-Identifier: Apache-2.0
// The token store's profile: how many statements of each kind it sent and how long they spent
// inside odelix and the driver, for the training benchmark's report.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tav {

// By kind of statement: queries, updates, inserts, transaction ends.
enum class StatementKind { Query, Update, Insert, Transaction };

struct StoreCallStats {
    int64_t statements = 0;
    int64_t libraryNanos = 0;  // inside odelix and the driver
    // Indexed by StatementKind.
    int64_t count[4] = {};
    int64_t nanos[4] = {};
};

StoreCallStats& StoreStats();

// The kind of an SQL text, from its first word.
StatementKind KindOfStatement(const std::string& sql);

// Adds the time from its making to its end to the store's profile, under `kind`.
class TimedCall {
  public:
    explicit TimedCall(StatementKind kind)
        : kind_(kind), start_(std::chrono::steady_clock::now()) {}
    ~TimedCall();
    TimedCall(const TimedCall&) = delete;
    TimedCall& operator=(const TimedCall&) = delete;

  private:
    StatementKind kind_;
    std::chrono::steady_clock::time_point start_;
};

// Counts one statement of the kind (not a transaction end, which is no statement).
void CountStatement(StatementKind kind);
// Counts one transaction end.
void CountTransactionEnd();

}  // namespace tav

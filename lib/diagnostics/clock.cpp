// SPDX-License-Identifier: Apache-2.0
// Local-clock texts for error records and the trace log.
#include "diagnostics/clock.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

namespace odx {

namespace {

// Reads the local wall clock and formats it as fixed-width text. Now takes one reading, and each
// formatter prints its own fields from it.
struct LocalNow {
    std::tm tm{};
    long millis = 0;
};

LocalNow Now() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    LocalNow now;
    // Seconds and milliseconds come from the same reading, so they cannot straddle a second
    // boundary.
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &now.tm);
    now.millis = tv.tv_usec / 1000;
    return now;
}

}  // namespace

std::string ClockStamp() {
    LocalNow now = Now();
    // 13:05:09 gives 46800 + 300 + 9 = 47109.
    long secs = now.tm.tm_hour * 3600L + now.tm.tm_min * 60L + now.tm.tm_sec;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%05ld.%03ld", secs, now.millis);
    return buf;
}

std::string ClockDate() {
    LocalNow now = Now();
    char buf[32];
    // tm_mon counts from 0 and tm_year from 1900.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.tm.tm_mon + 1, now.tm.tm_mday,
                  now.tm.tm_year + 1900);
    return buf;
}

std::string ClockTime() {
    LocalNow now = Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec);
    return buf;
}

}  // namespace odx

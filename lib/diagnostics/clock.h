// SPDX-License-Identifier: Apache-2.0
// Local-clock texts used by error records and trace lines: the seconds-since-midnight stamp
// ("00000.000"), the date (MM-DD-YYYY) and the time of day (hh:mm:ss).
#pragma once

#include <string>

namespace odx {

std::string ClockStamp();  // seconds since local midnight with milliseconds, "00000.000"
std::string ClockDate();   // "MM-DD-YYYY"
std::string ClockTime();   // "hh:mm:ss", 24-hour

}  // namespace odx

// SPDX-License-Identifier: Apache-2.0
// The version the build was made from, which both programs' --version prints and every JSON
// document's head carries, with the ISO 8601 time stamp of that head.
#pragma once

#include <ctime>
#include <string>

namespace tav {

// The version the build was made from ("0.1+g1a2b3c4", "1.2.0").
const char* ProgramVersion();

// The local time as ISO 8601 with its offset from UTC: "2026-12-14T20:56:13+01:00".
std::string IsoTimeText(const std::tm& local);
std::string IsoTimeNow();

}  // namespace tav

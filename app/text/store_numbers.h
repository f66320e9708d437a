// SPDX-License-Identifier: Apache-2.0
// The numbers the whole program shares about its database and its options: the database and
// statement numbers every statement runs on, the longest path a column hands back whole, the
// token kinds, and what a scoring run scores with which model.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tav {

// The project's database is odelix's database 1; the program's statements run on its
// statement 1 (scoring reads essays' tokens on statements of its own).
inline constexpr int32_t kDb = 1;
inline constexpr int32_t kStmt = 1;

// The longest path calib can hand back whole: the automatic text buffers are raised to it while
// paths are read.
inline constexpr std::size_t kLongestPath = 65535;

// Token kinds as passed everywhere (and the flag columns isword, isphrase, isarg).
inline constexpr int32_t kWord = 1;
inline constexpr int32_t kPhrase = 2;
inline constexpr int32_t kArgument = 3;

// What a scoring run scores (ScoringOptions::What); 0 before the first run.
inline constexpr int32_t kScoreTrial = 1;
inline constexpr int32_t kScoreTrain = 2;
inline constexpr int32_t kScoreNew = 3;
inline constexpr int32_t kScoreOneEssay = 4;
// The command line's scoring of files named on it, scored as new essays are (no run of the
// designed four).
inline constexpr int32_t kScoreFiles = 5;

// The scoring model (ScoringOptions::Model).
inline constexpr int32_t kModelMultinomial = 1;
inline constexpr int32_t kModelBernoulli = 2;

}  // namespace tav

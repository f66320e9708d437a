// SPDX-License-Identifier: Apache-2.0
// The stop-word list: common English function words that say little about an essay's quality.
// The stemmer turns them into empty stems; new tokens that are (or contain) one are flagged
// isstop in the token tables.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tav {

inline constexpr std::size_t kStopWordCount = 319;

// Strictly ascending by byte value; the binary search of IsStopWord depends on it.
extern const std::array<std::string_view, kStopWordCount> kStopWords;

// True exactly when word equals an entry byte for byte (case-sensitive, no trimming).
bool IsStopWord(std::string_view word);

}  // namespace tav

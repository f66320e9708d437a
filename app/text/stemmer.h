// SPDX-License-Identifier: Apache-2.0
// The stemmer: reduces one word to the stem under which the stemmed token table counts it, so
// that inflected and derived forms share one row. Suffix stripping in the manner of Porter, with
// this system's own vowel, cvc and step 4 rules (stems stored in existing tables depend on them).
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The stem of word: only a-z and 0-9, possibly empty (an empty stem means the word is dropped).
// Pure; allocates nothing beyond the returned string.
std::string StemWord(std::string_view word);

}  // namespace tav

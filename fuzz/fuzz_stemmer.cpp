// SPDX-License-Identifier: Apache-2.0
// Fuzzes the stemmer over arbitrary bytes: the stem holds only a-z and 0-9, is never longer than
// the letters and digits of the word, and stemming is deterministic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/stemmer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view word(reinterpret_cast<const char*>(data), size);
    const std::string stem = tav::StemWord(word);
    std::size_t alnum = 0;
    for (char c : word) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ++alnum;
    }
    if (stem.size() > alnum) std::abort();
    for (char c : stem) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) std::abort();
    }
    if (tav::StemWord(word) != stem) std::abort();
    return 0;
}

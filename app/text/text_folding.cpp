// SPDX-License-Identifier: Apache-2.0
#include "text/text_folding.h"

namespace tav {

// Lower-cases a copy of the text byte by byte, keeping its length.
std::string FoldText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = FoldByte(c);
    return out;
}

}  // namespace tav

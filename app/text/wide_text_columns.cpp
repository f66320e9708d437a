// SPDX-License-Identifier: Apache-2.0
#include "text/wide_text_columns.h"

#include <algorithm>

#include "odelix.h"

namespace tav {

namespace {
// Automatic buffer sizes of SQL_CHAR, SQL_VARCHAR and SQL_LONGVARCHAR columns.
constexpr int32_t kTextBufferOptions[3] = {ODX_OPT_CHAR_BUFFER, ODX_OPT_VARCHAR_BUFFER,
                                           ODX_OPT_LONGVARCHAR_BUFFER};
}  // namespace

WideTextColumns::WideTextColumns(std::size_t longest) {
    // One byte more than the longest text, held to the int32_t maximum before the cast: 300 asks
    // for 301.
    const int32_t wanted = static_cast<int32_t>(std::min<std::size_t>(longest + 1, 0x7fffffff));
    for (int i = 0; i < 3; ++i) {
        saved_[i] = SQL_OptionSInt(kTextBufferOptions[i]);
        // Buffers are only raised, so a nested object with a smaller need leaves the outer one's
        // size alone.
        if (wanted > saved_[i]) SQL_SetOptionSInt(kTextBufferOptions[i], wanted);
    }
}

WideTextColumns::~WideTextColumns() {
    for (int i = 0; i < 3; ++i) {
        // Nested objects must end in reverse order of creation, or a widened size would be put
        // back last.
        if (SQL_OptionSInt(kTextBufferOptions[i]) != saved_[i]) {
            SQL_SetOptionSInt(kTextBufferOptions[i], saved_[i]);
        }
    }
}

// Answers 0 when there are no tokens.
std::size_t LongestToken(const std::vector<std::string>& tokens) {
    std::size_t longest = 0;
    for (const std::string& t : tokens) longest = std::max(longest, t.size());
    return longest;
}

}  // namespace tav

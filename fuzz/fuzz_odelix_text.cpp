// SPDX-License-Identifier: Apache-2.0
// Fuzzes odelix's text helpers through their exports: control characters made visible hold only
// visible bytes and turn back into the text, escape sequences and date buffers of any bytes
// convert without fault, and option texts read as numbers without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "odelix.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool started = SQL_Init() == 0;
    Check(started);
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string visible = SQL_Text(text);
    for (unsigned char c : visible) Check(c >= 32 && c <= 126);
    if (text.find("[ CHR$(") == std::string::npos) Check(SQL_Binary(visible) == text);

    SQL_IString(text);
    SQL_LimitTextLength(text);
    const int32_t first = size > 0 ? data[0] % 24 - 2 : 1;
    const int32_t last = size > 1 ? data[1] % 24 - 2 : 19;
    SQL_TextDateTime(text, first, last);
    SQL_TextDate(text);
    SQL_TextTime(text);

    // A text option read back as a number, and a numeric option set from a text.
    SQL_SetOptionStr(-99, text);
    SQL_OptionSInt(-99);
    SQL_SetOptionStr(33, text);
    Check(SQL_OptionSInt(33) > 0 && SQL_OptionSInt(33) <= (64 << 20));
    SQL_ErrorClearAll();
    return 0;
}

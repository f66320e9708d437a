// SPDX-License-Identifier: Apache-2.0
// Byte-string conversions shared by the text exports and the trace log: control characters
// shown as "[ CHR$(n) ]" and back.
#pragma once

#include <string>

namespace odx {

// Replaces every byte outside low..high with "[ CHR$(code) ]" in one pass.
std::string VisibleText(const std::string& text, int low, int high);
// Turns every "[ CHR$(code) ]" with code 0..255 back into its byte.
std::string BinaryText(const std::string& text);

}  // namespace odx

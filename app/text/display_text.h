// SPDX-License-Identifier: Apache-2.0
// How the program shows tokens and paths in its reports and windows: UTF-8 text as its
// characters, and every byte that is not part of a valid UTF-8 character, or that is a control
// character, as "[ CHR$(n) ]". Columns of such texts are measured in characters, not bytes.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The line end of the pane and of every report.
inline constexpr char kCrLf[] = "\r\n";

// The token's bytes as they are shown: printable characters of valid UTF-8 unchanged, every other
// byte as "[ CHR$(n) ]", so that no token can break a column or a line.
std::string DisplayToken(std::string_view bytes);

// A display text in a field of `width` characters: cut to its first `width` characters (never
// inside one) or filled with blanks, on the left (alignment 1) or on the right (2).
std::string PadColumn(std::string_view text, int width, int alignment);

}  // namespace tav

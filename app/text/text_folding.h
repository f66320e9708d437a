// SPDX-License-Identifier: Apache-2.0
// Text folding: the lower-casing used for essays and paths. A-Z become a-z and the seven code
// page 437 capitals become their small forms; every other byte is left as it is, so texts in any
// encoding pass through unharmed.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tav {

namespace detail {
constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c - 'A' + 'a');
    // Code page 437 capitals that have a small form in the same code page.
    t[0x80] = 0x87;  // C cedilla
    t[0x8E] = 0x84;  // A diaeresis
    t[0x8F] = 0x86;  // A ring
    t[0x90] = 0x82;  // E acute
    t[0x99] = 0x94;  // O diaeresis
    t[0x9A] = 0x81;  // U diaeresis
    t[0xA5] = 0xA4;  // N tilde
    return t;
}
}  // namespace detail

// Byte -> folded byte, for all 256 values.
inline constexpr std::array<unsigned char, 256> kFoldTable = detail::MakeFoldTable();

inline char FoldByte(char c) {
    return static_cast<char>(kFoldTable[static_cast<unsigned char>(c)]);
}

std::string FoldText(std::string_view text);

}  // namespace tav

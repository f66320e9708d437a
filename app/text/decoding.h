// SPDX-License-Identifier: Apache-2.0
// Decoding an essay's bytes to UTF-8 under the unicode text rules: a byte-order mark chooses
// UTF-8, UTF-16LE or UTF-16BE; a text without one that is valid UTF-8 is UTF-8; any other text
// is in the project's legacy encoding (any encoding iconv knows).
#pragma once

#include <string>
#include <string_view>

namespace tav {

bool IsValidUtf8(std::string_view bytes);

// The text with every byte that starts no valid UTF-8 sequence replaced by U+FFFD: what a
// converter or a document library gives is made sure of before it is tokenized.
std::string ValidUtf8(std::string_view text);

// The text as UTF-8, without its byte-order mark. A byte the encoding does not define becomes
// U+FFFD. False, with the reason, only when the legacy encoding is unknown.
bool DecodeToUtf8(std::string_view bytes, const std::string& legacyEncoding, std::string& text,
                  std::string* why = nullptr);

// Whether iconv knows the encoding (the project dialog and `edit` check what is entered).
bool IsKnownEncoding(const std::string& encoding);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// Moving one essay's tokens of one kind into or out of one token table for one score group:
// occurrence counts v1..v5, essay counts w1..w5, new rows for unknown tokens, and trainsize
// when words are added to run1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// The essay's tokens of the kind, one per occurrence (arguments once each), in the variant of
// the table. Tokens holding a zero byte cannot be written into SQL text and are left out.
std::vector<std::string> PendingTokens(const std::string& text, int32_t kind,
                                       const std::string& table);

// The text is the essay as read and folded by the caller. Both return true when every statement
// succeeded; on false the caller must roll back the essay's transaction, since a lookup that
// failed would otherwise make known tokens look new.
bool AddTokens(const std::string& text, int g, int32_t kind, const std::string& table);
bool SubtractTokens(const std::string& text, int g, int32_t kind, const std::string& table);

}  // namespace tav

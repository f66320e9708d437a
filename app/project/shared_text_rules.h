// SPDX-License-Identifier: Apache-2.0
// The text rules of a project shared on a server, kept beside its tables (table textrules, one
// row) so that every user who joins it reads essays as its owner does. A data source without
// the table holds a project under the designed byte rules.
#pragma once

#include <string>

#include "text/text_rules.h"

namespace tav {

// On the open database 1: the table made and its row written, unless the rules are the
// designed ones. False with the database's reason.
bool StoreSharedTextRules(const TextRules& rules, std::string& why);

// The same for a project whose rules changed: the old row goes first.
bool ReplaceSharedTextRules(const TextRules& rules, std::string& why);

// On the open database 1: the rules the table holds (language and encoding, without a list of
// one's own), or the designed ones when there is no such table.
TextRules ReadSharedTextRules();

}  // namespace tav

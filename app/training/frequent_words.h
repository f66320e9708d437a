// SPDX-License-Identifier: Apache-2.0
// The frequent words that make arguments, read from a token table into memory once, so that
// training and scoring build an essay's arguments without a lookup per essay.
#pragma once

#include <string>

#include "text/arguments.h"

namespace tav {

// Replaces `frequent` with the table's frequent words; false when the database failed.
bool LoadFrequentWords(const std::string& table, FrequentWords& frequent);

}  // namespace tav

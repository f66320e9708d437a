// SPDX-License-Identifier: Apache-2.0
// Database maintenance commands of the main window: erase all word pairs or all arguments,
// purge the infrequent tokens of a kind, erase the whole database, compact it. Each asks first
// where it destroys data; the purges and the erase also offer a back-up and write the log.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Each returns true when the change was made; false when it was refused by the user or by the
// database (then the user has been told).
// Commands 87 (word pairs, kind 2) and 88 (arguments, kind 3).
bool EraseKindTokens(int32_t kind);
// Commands 36, 37, 38: kinds 1 words, 2 word pairs, 3 arguments.
bool PurgeInfrequentTokens(int32_t kind);
// Command 86.
bool EraseDatabase();
// Command 42.
void CompactDatabaseCommand();

// The purge's log line and statements, for trained essays N and the rare threshold.
std::string PurgeLogLine(double essays, int32_t kind);

// "words", "phrases", "arguments".
const char* KindWord(int32_t kind);

}  // namespace tav

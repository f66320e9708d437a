// SPDX-License-Identifier: Apache-2.0
// Brings a token database made by an older version up to the current schema when a project is
// opened: columns and tables added since are added with their defaults (the model version
// starts at 0, no probabilities stamped), and on SQLite the token tables' index on the token
// alone becomes one on the token and its kinds; nothing else changes.
#pragma once

namespace tav {

// True when the database has every current column and table (now or already). A database that
// cannot be changed (read-only) keeps its old form; what needs the new parts then fails on its
// own, and scoring computes the probabilities in memory.
bool UpgradeStore();

// Whether the open SQLite database's model row has its write stamp (given by UpgradeStore),
// which every write transaction then changes: only such a database keeps scoring rows in files.
// Asked of the database itself; it clears the library's error records.
bool StoreHasWriteStamp();

}  // namespace tav

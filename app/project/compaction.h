// SPDX-License-Identifier: Apache-2.0
// Compaction of the project database: the engine's own statement (VACUUM, VACUUM ANALYZE or
// OPTIMIZE TABLE) sent through the project's own connection, so no outside program is needed.
#pragma once

#include <string>

namespace tav {

// True when the database accepted the statement and did the work. An engine may accept it and
// skip tables (PostgreSQL vacuums only the tables the user owns;
// MariaDB answers OPTIMIZE TABLE with a row per table, an error among them): that is false too,
// with the engine's text in `skipped` when given, as is the database's message when it refused
// the statement. The callers show or log their own messages.
bool CompactDatabase(std::string* skipped = nullptr);

}  // namespace tav

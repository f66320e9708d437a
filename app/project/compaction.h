// Compaction of the project database: the engine's own statement (VACUUM, VACUUM ANALYZE or
// OPTIMIZE TABLE) sent through the project's own connection, so no outside program is needed.
#pragma once

namespace tav {

// True when the database accepted the statement. The callers show or log their own messages.
bool CompactDatabase();

}  // namespace tav

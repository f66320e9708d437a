// Compaction of the project database: VACUUM sent through the project's own connection
// (database 1), so no outside program is needed.
#pragma once

namespace tav {

// True when the database accepted the VACUUM. The callers show or log their own messages.
bool CompactDatabase();

}  // namespace tav

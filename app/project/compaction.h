// SPDX-License-Identifier: Apache-2.0
// Compaction of the project database: the engine's own statement (VACUUM, VACUUM ANALYZE or
// OPTIMIZE TABLE) sent through the project's own connection, so no outside program is needed.
#pragma once

#include <string>

namespace tav {

// True when the database accepted the statement and did the work. An engine may accept it and
// skip tables (PostgreSQL vacuums only the tables the user owns;
// MariaDB answers OPTIMIZE TABLE with a row per table, an error among them): that is false too,
// with the engine's text in `skipped` when given. The callers show or log their own messages.
bool CompactDatabase(std::string* skipped = nullptr);

// On SQLite, moves the write-ahead file's pages into the database and cuts the file to nothing
// (a TRUNCATE checkpoint), so that space a large write took is given back. A reader holding an
// older snapshot may keep it from finishing; nothing is lost then, and the next run gives it
// back. Other engines keep no such file of the project's: nothing is sent to them.
void ReleaseWriteAheadLog();

// Gives the write-ahead file back when a writing run ends, by whichever return.
struct ReleaseWriteAheadAtEnd {
    ReleaseWriteAheadAtEnd() = default;
    ReleaseWriteAheadAtEnd(const ReleaseWriteAheadAtEnd&) = delete;
    ReleaseWriteAheadAtEnd& operator=(const ReleaseWriteAheadAtEnd&) = delete;
    ~ReleaseWriteAheadAtEnd() { ReleaseWriteAheadLog(); }
};

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// A project's tables as rows of SQL literals, to carry a trained database from one engine to
// another (a server project exported to a SQLite file, an export loaded into a server). The
// tables are the ones schema.sql defines, so a table added there travels along.
#pragma once

#include <string>
#include <vector>

namespace tav {

// The tables schema.sql creates, in its order.
std::vector<std::string> SchemaTables();

// One table's rows: the column list ("Vocab, v1, ...") and each row as "(literal, ...)", in the
// order the database numbered the rows, so that ties broken by rowid break alike after a copy.
struct TableRows {
    std::string table;
    std::string columns;
    std::vector<std::string> rows;
};

// Reads every schema table database 1 holds (a table of a newer schema that an older database
// lacks is left out). False with the database's message in `why` when a read fails.
bool ReadProjectTables(std::vector<TableRows>& tables, std::string& why);

// Replaces the rows of database 1's tables with `tables`, in one write transaction; nothing is
// changed when any statement fails.
bool WriteProjectTables(const std::vector<TableRows>& tables, std::string& why);

}  // namespace tav

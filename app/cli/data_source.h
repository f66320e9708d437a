// Which database file an ODBC data source names. A project's data source is named after its
// short name, so two projects of the same name in different folders would share one: the
// command line checks the data source before it creates a project or works on one.
#pragma once

#include <string>

#include "project/provisioning.h"  // RegisteredDatabase: the database a data source names

namespace cli {

// Whether two paths name the same file (by their text, or by the file system when both exist).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace cli

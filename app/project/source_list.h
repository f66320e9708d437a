// SPDX-License-Identifier: Apache-2.0
// The user's list of ODBC data sources (odbc.ini), changed so that no other entry is ever lost:
// Tavolin's writers take turns through a lock file beside the list, and each writes the whole
// new list to a file of its own that then takes the list's place.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tav {

using SourceAttributes = std::vector<std::pair<std::string, std::string>>;

// The user data source list the driver manager reads: $ODBCINI, else ~/.odbc.ini.
std::string UserSourceListPath();

// Replaces (or adds) the data source `name` in the user's list with exactly `attributes`
// (Driver first), keeping every other line as it was; then reads the entry back through the
// driver manager. False, with the reason in `why` and the list as it was, when the list could
// not be written or the entry did not take.
bool WriteUserDataSource(const std::string& name, const SourceAttributes& attributes,
                         std::string& why);

// The list's text with `name`'s section replaced by `section` (or added at the end); an
// empty `section` removes it. Names are compared without regard to case, as the driver
// manager does.
std::string ReplaceSourceSection(const std::string& list, const std::string& name,
                                 const std::string& section);

}  // namespace tav

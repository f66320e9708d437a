// SPDX-License-Identifier: Apache-2.0
// The status line under the pane: which project is open, on which database engine, and how many
// essays each of its groups has trained, read afresh after every command.
#pragma once

#include <string>

namespace tav {

// "Project essays - SQLite - trained essays: group 1: 12, group 2: 14"; without the counts when
// they cannot be read; empty when no project is open. A project under other than the designed
// text rules names its language and rules after the engine ("- german (unicode text rules)").
std::string ProjectStatusLine();

}  // namespace tav

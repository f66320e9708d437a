// SPDX-License-Identifier: Apache-2.0
// New files written beside the file they will replace: each is named prefix + six random
// characters and locked by its writer until renamed, so that a later run can tell one left by a
// killed run (nobody holds it) from one being written, and remove it.
#pragma once

#include <string>

namespace tav {

// Creates and locks a new file `prefix` + "XXXXXX" (never through a link left in its place),
// with the usual permissions (0666 less the umask), after removing the stale ones of the same
// prefix. Its path goes into `path`; the descriptor (which holds the lock) is returned, or -1.
int CreateLockedTemporary(const std::string& prefix, std::string& path);

// Removes the files named `prefix` + anything that no writer holds locked.
void RemoveStaleTemporaries(const std::string& prefix);

}  // namespace tav

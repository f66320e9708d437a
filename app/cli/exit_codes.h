// SPDX-License-Identifier: Apache-2.0
// The exit status of tavolin-cli: scripts tell success, a problem the user must fix and a
// malformed command line apart by it.
#pragma once

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUserMustAct =
    1;  // no such project, database unreachable or failing, nothing trained
inline constexpr int kExitUsage = 2;

}  // namespace cli

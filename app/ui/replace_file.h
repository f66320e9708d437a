// SPDX-License-Identifier: Apache-2.0
// Writing a whole file so that a failure never leaves it half written: the bytes go to a new
// file beside it, which then takes its place.
#pragma once

#include <string>

namespace tav {

// Replaces (or creates) `path` with exactly `bytes`. An existing file keeps its permissions;
// a link is followed, so the file it names is replaced. False, with `path` untouched, when
// anything fails.
bool ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace tav

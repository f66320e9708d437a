// SPDX-License-Identifier: Apache-2.0
// Where the program finds the files shipped with it (the template database, the help page),
// whether it runs from the build tree or from an installed tree under any prefix.
#pragma once

#include <string>

namespace tav {

// The first existing file `name` in: the program's folder, the data folder of the tree the
// program is installed in (found from the program's folder, so a tree installed under another
// prefix still finds its own), the configured data folder, and the data folder of the build
// tree the program runs from.
// Empty when there is none.
std::string FindDataFile(const std::string& name);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The files that tavolin-cli's options name for its output (--csv FILE, --html FILE): "-" is
// standard output, as it is for the input of 'score one -' and 'agreement -'.
#pragma once

#include <string>

namespace cli {

bool IsStandardOutput(const std::string& file);

// Writes the whole text to the file (replacing it whole, never half-written) or to standard
// output; false when it could not be written.
bool WriteOutputFile(const std::string& file, const std::string& text);

// The file's name in messages: standard output says so.
std::string OutputFileName(const std::string& file);

}  // namespace cli

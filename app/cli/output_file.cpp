// SPDX-License-Identifier: Apache-2.0
#include "cli/output_file.h"

#include <cstdio>

#include "ui/atomic_file.h"
#include "ui/progress.h"

namespace cli {

// Sends a whole text to a named file through ReplaceFile or, when the name is "-", to standard
// output.
bool IsStandardOutput(const std::string& file) {
    return file == "-";
}

bool WriteOutputFile(const std::string& file, const std::string& text) {
    if (!IsStandardOutput(file)) return tav::ReplaceFile(file, text);
    if (tav::InterruptSignal() != 0) return false;  // as the reports: nothing after a signal
    // The flush belongs to the result: a write error may surface only when the buffered bytes go
    // out.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

std::string OutputFileName(const std::string& file) {
    return IsStandardOutput(file) ? "standard output" : file;
}

}  // namespace cli

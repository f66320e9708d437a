// SPDX-License-Identifier: Apache-2.0
#include "project/project_check.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "project/project_file.h"
#include "text/number_text.h"

namespace tav {
namespace {

// The written priors carry 15 significant digits, so their sum may miss 1 in the last ones.
constexpr double kSumTolerance = 1e-9;

// An all-blank text returns early, because substr with a begin of npos would throw.
std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

}  // namespace

// Reads the file again, since ProjectInfo keeps no line numbers to name in a message. The sum is
// built from the file's own lines, not from project.priors.
std::string PriorsProblem(const std::string& path, const ProjectInfo& project) {
    std::ifstream in(path, std::ios::binary);
    std::string line, lines;
    double sum = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const size_t eq = line.find('=');
        // The same rule as ApplyLine: a line without "=" or with two of them sets nothing there,
        // so it must not count here.
        if (eq == std::string::npos || line.find('=', eq + 1) != std::string::npos) continue;
        std::string key = Trimmed(line.substr(0, eq));
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A key is "priors" plus one character. With incats 3, "priors3" counts, while "priors4"
        // and "priorsx" fall outside 1..incats and are passed over.
        if (key.size() != 7 || key.compare(0, 6, "priors") != 0) continue;
        const int g = key[6] - '0';
        if (g < 1 || g > project.incats) continue;
        const double prior = LeadingNumber(Trimmed(line.substr(eq + 1)));
        if (!(prior >= 0 && prior <= 1)) {
            return path + ", line " + std::to_string(number) + ": " + line +
                   " is not a probability from 0 to 1";
        }
        sum += prior;
        lines += (lines.empty() ? "" : ", ") + std::to_string(number);
    }
    // Without groups no line was summed, so 0 is no error then. Three priors of 0.333333 miss 1 by
    // 0.000001 and are refused.
    if (project.incats >= 1 && std::fabs(sum - 1) > kSumTolerance) {
        return path + ": the priors" + (lines.empty() ? "" : " (lines " + lines + ")") +
               " add up to" + SignedNumberText(sum) + ", not 1";
    }
    return {};
}

}  // namespace tav

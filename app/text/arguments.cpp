// SPDX-License-Identifier: Apache-2.0
#include "text/arguments.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/tokenizer.h"

namespace tav {

std::vector<std::string> ArgumentPairs(const std::vector<std::string>& rows) {
    std::vector<std::string> arguments;
    if (rows.size() < 2) return arguments;
    arguments.reserve(rows.size() * (rows.size() - 1) / 2);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            arguments.push_back(rows[i] + " " + rows[j]);
        }
    }
    return arguments;
}

std::vector<std::string> FrequentRows(std::vector<std::string> keptWords,
                                      const FrequentWords& frequent) {
    std::sort(keptWords.begin(), keptWords.end());
    keptWords.erase(std::unique(keptWords.begin(), keptWords.end()), keptWords.end());
    std::vector<std::string> rows;
    for (const std::string& w : keptWords) {
        if (w.find('\0') != std::string::npos) continue;
        auto hit = frequent.find(w);
        if (hit == frequent.end()) continue;
        rows.insert(rows.end(), static_cast<std::size_t>(hit->second), w);
    }
    return rows;
}

bool ForEachArgumentPiece(const std::vector<std::string>& rows, std::size_t bound,
                          const std::function<bool(const std::vector<std::string>&)>& piece) {
    // With distinct rows whose bytes all lie above the blank, "ri rj" grows with i and then j,
    // so the pairs come out in byte order as they are made. Otherwise (a row twice, a control
    // byte in a word) they are made whole and sorted.
    bool ordered = true;
    for (std::size_t i = 0; i < rows.size() && ordered; ++i) {
        if (i > 0 && rows[i] == rows[i - 1]) ordered = false;
        for (char c : rows[i]) {
            if (static_cast<unsigned char>(c) <= ' ') ordered = false;
        }
    }
    if (!ordered) {
        std::vector<std::string> all = ArgumentPairs(rows);
        std::sort(all.begin(), all.end());
        return all.empty() || piece(all);
    }
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            arguments.push_back(rows[i] + " " + rows[j]);
        if (arguments.size() >= bound) {
            if (!piece(arguments)) return false;
            arguments.clear();
        }
    }
    return arguments.empty() || piece(arguments);
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "evaluation/essay_values.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "scoring/scoring_log_reader.h"

namespace tav {

namespace {

// Reads a two-column CSV file into a map from id to value and looks up the value of a scored
// essay. ReadEssayValuesFile cuts the text into records, splits and trims the fields, and stops at
// the first bad row, leaving the rows before it in place. Values stay text; ScorePoint turns one
// into a score when a caller needs a number.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits the file into CSV records: a line break inside quotes stays in its record.
std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> records;
    std::string current;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote inside a quoted field flips this twice and so leaves it as it was.
        if (c == '"') quoted = !quoted;
        if (c == '\n' && !quoted) {
            records.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last record may lack a closing line break.
    if (!current.empty()) records.push_back(current);
    return records;
}

}  // namespace

bool ReadEssayValuesFile(const std::string& path, const std::string& what, EssayValues& values,
                         std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the " + what + " file " + path;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // A UTF-8 byte order mark would otherwise stick to the first id and hide an "id" header.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    values = EssayValues{};
    values.source = what + " file " + path;
    const std::vector<std::string> records = Records(text);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (Trimmed(records[i]).empty()) continue;
        std::vector<std::string> fields = CsvFields(records[i]);
        for (std::string& f : fields) f = Trimmed(f);
        if (fields.size() != 2) {
            error = what + " file " + path + ", line " + std::to_string(i + 1) +
                    ": expected two fields, id and " + what;
            return false;
        }
        if (i == 0 && (fields[0] == "id" || fields[0] == "ID" || fields[0] == "Id")) continue;
        // emplace does not overwrite, so a repeated id is reported instead of the later value
        // silently winning.
        if (!values.byId.emplace(fields[0], fields[1]).second) {
            error = what + " file " + path + ", line " + std::to_string(i + 1) + ": the id '" +
                    fields[0] + "' comes twice";
            return false;
        }
    }
    return true;
}

std::optional<std::string> ValueOf(const EssayValues& values, const ScoredEssay& essay) {
    // The id goes before the file name when both have a row; an empty one is not looked up.
    for (const std::string* key : {&essay.id, &essay.file}) {
        if (key->empty()) continue;
        if (auto it = values.byId.find(*key); it != values.byId.end()) return it->second;
    }
    const std::size_t slash = essay.file.find_last_of('/');
    if (slash != std::string::npos) {
        // "set1/a7.txt" is also found under "a7.txt".
        if (auto it = values.byId.find(essay.file.substr(slash + 1)); it != values.byId.end())
            return it->second;
    }
    return std::nullopt;
}

std::optional<int32_t> ScorePoint(const std::string& text, int32_t groups) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: with 4 groups "4" gives 4, while "5", "0", "3.5", "+3"
    // and "" give nothing. A number too large for int32_t ends here through ec.
    if (ec != std::errc() || ptr != end || value < 1 || value > groups) return std::nullopt;
    return value;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// Fuzzes the scoring log's writer: a row for any file name and any probabilities parses back
// (as any CSV reader reads it: quoted fields, doubled quotes) into its 15 fields, with the file
// name unchanged, and ends with CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scoring/scoring_log.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// One CSV record (without its line end): fields, quoted ones unquoted. False when malformed.
bool ParseRecord(const std::string& row, std::vector<std::string>& fields) {
    fields.clear();
    size_t i = 0;
    for (;;) {
        std::string field;
        if (i < row.size() && row[i] == '"') {
            ++i;
            for (;;) {
                if (i >= row.size()) return false;
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += row[i++];
            }
        } else {
            while (i < row.size() && row[i] != ',') {
                if (row[i] == '"') return false;
                field += row[i++];
            }
        }
        fields.push_back(field);
        if (i == row.size()) return true;
        if (row[i] != ',') return false;
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Bytes 0 to 6 choose the run and the probabilities; the rest is the file name.
    if (size < 7) return 0;
    const int32_t what = 1 + data[0] % 3;
    const int32_t groups = 2 + data[1] % 4;
    tav::GroupScores scores(groups + 1, 0.0L);
    for (int g = 1; g <= groups; ++g) scores[g] = data[1 + g] / 255.0L;
    const std::string file(reinterpret_cast<const char*>(data) + 7, size - 7);
    tav::ScoringOptions options;
    options.Model = 1 + (data[0] >> 4) % 2;

    const std::string row = tav::ScoringLogRow(file, what, what == 3 ? 0 : 1, 1, scores, options);
    Check(row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0);
    std::vector<std::string> fields;
    Check(ParseRecord(row.substr(0, row.size() - 2), fields));
    Check(fields.size() == 15);
    Check(fields[0] == file);
    Check(fields[1] == (what == 2 ? "train" : what == 3 ? "new" : "trial"));

    std::vector<std::string> header;
    const std::string head = tav::ScoringLogHeader();
    Check(ParseRecord(head.substr(0, head.size() - 2), header) && header.size() == 15);
    return 0;
}

// SPDX-License-Identifier: Apache-2.0
// Reading a scoring log back (sname.csv or snamenew.csv, as the set runs write it) into a run
// record, so that its agreement can be reported later or by another program. The log is outside
// input: it is read within a size bound and every value is checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/run_record.h"

namespace tav {

// Bytes a scoring log may hold: $TAVOLIN_LOG_LIMIT when it is a positive number, else 256 MiB.
int64_t ScoringLogLimit();

// False with a one-line reason when the file cannot be read or is not a scoring log. `path` "-"
// reads standard input. Records follow RFC 4180 (a quoted field may hold commas, doubled quotes
// and line breaks); a UTF-8 byte-order mark before the header is skipped. Groups are whole
// numbers (observed 0 to 5, predicted 1 to 5), probabilities decimal numbers from 0 to 1. Rows of
// a Trial or Train log without an observed group (0) are left out of the run, and `note` then
// says how many. The number of groups is the highest group that the rows observe, predict or give
// a probability.
bool ReadScoringLog(const std::string& path, ScoringRunRecord& run, std::string& error,
                    std::string* note = nullptr);

// The fields of one CSV record: quoted fields may hold commas, doubled quotes and line breaks;
// an unquoted line break ends the record.
std::vector<std::string> CsvFields(const std::string& record);

}  // namespace tav

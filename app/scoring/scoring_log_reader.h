// Reading a scoring log back (sname.csv or snamenew.csv, as the set runs write it) into a run
// record, so that its agreement can be reported later or by another program.
#pragma once

#include <string>
#include <vector>

#include "scoring/run_record.h"

namespace tav {

// False with a one-line reason when the file cannot be read or is not a scoring log. The
// number of groups is the highest group that the rows observe, predict or give a probability.
bool ReadScoringLog(const std::string& path, ScoringRunRecord& run, std::string& error);

// The fields of one CSV line: quoted fields may hold commas and doubled quotes.
std::vector<std::string> CsvFields(const std::string& line);

}  // namespace tav

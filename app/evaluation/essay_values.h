// SPDX-License-Identifier: Apache-2.0
// A value for some of a run's essays, keyed by the essay's id: a second human's score or a
// subgroup. They come from an "id,value" CSV file now; a table's column fills the same record.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "scoring/run_record.h"

namespace tav {

struct EssayValues {
    std::string source;                       // "ratings file PATH", in reports
    std::map<std::string, std::string> byId;  // id -> value as given
};

// Reads an "id,value" CSV file (RFC 4180 quoting; a first row whose id is "id" is a header;
// blanks around fields are dropped). False with a one-line reason when the file cannot be
// read, a row has not two fields, or an id comes twice.
bool ReadEssayValuesFile(const std::string& path, const std::string& what, EssayValues& values,
                         std::string& error);

// The value given for an essay: under its id (essays scored from a folder), else under the
// name the scoring log gives it, else under that name's last path part.
std::optional<std::string> ValueOf(const EssayValues& values, const ScoredEssay& essay);

// A score point 1..groups from its text; empty when it is not one.
std::optional<int32_t> ScorePoint(const std::string& text, int32_t groups);

}  // namespace tav

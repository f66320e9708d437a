// Reading essay files: whole, as bytes, and listing a training folder's essays.
#pragma once

#include <string>
#include <vector>

namespace tav {

// The whole file as bytes; false (and an empty text) when it cannot be read.
bool ReadEssayFile(const std::string& path, std::string& bytes);

// The names of the ordinary, non-hidden files of a folder, sorted by byte value so that every
// run lists them alike. False when the folder cannot be listed.
bool ListEssayFiles(const std::string& folder, std::vector<std::string>& names);

// Blanks removed at both ends.
std::string TrimBlanks(const std::string& text);

}  // namespace tav

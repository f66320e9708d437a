// SPDX-License-Identifier: Apache-2.0
// The project file (key=value lines, sname + ".tvl" in the project folder): reading it into the
// open project, writing the open project to it, and the folder normalisation used on its paths.
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

// Fills the open project from the file. Returns false, leaving the project unchanged, when the
// file does not exist or cannot be read. Folders the file holds relative ("./", "train/1/") are
// taken from the project file's own folder, so a project moved as a whole finds its folders.
bool ReadProjectFile(const std::string& path);
bool ReadProjectFile(const std::string& path, ProjectInfo& project);

// Writes the open project to path2root + sname + ".tvl" (replacing it as a whole) and creates
// the group folders. A failure is shown to the user; the result says whether the file was written.
bool WriteProjectFile();
bool WriteProjectFile(ProjectInfo& project);

// Fills a project from the file's text, as ReadProjectFile does.
void ReadProjectText(const std::string& text, ProjectInfo& project);

// The whole text WriteProjectFile writes; ProjectFileText also normalises the group folders in
// the record and creates them, ProjectFileLines only builds the text. The project folder and
// the folders below it are written relative to the project file ("./", "corpus/new/").
std::string ProjectFileLines(const ProjectInfo& project);
std::string ProjectFileText(ProjectInfo& project);

// Whether a value reads back from the project file as written: no "=" (the line would split
// in three), no line break or zero byte, no blank or tab at either end (values are trimmed).
bool ProjectFileCanHold(const std::string& value);

// A folder as the project keeps folders: ending in "/" (an empty one stays empty).
std::string WithSlash(std::string folder);

// Trims blanks, appends "/" and creates every missing level. Paths shorter than 3 characters
// are only trimmed. Returns true when it tried to create at least one folder.
bool EnsureFolder(std::string& path);

// The leading number of a text (blanks, sign, digits, point, exponent), 0 when there is none.
double LeadingNumber(const std::string& text);

}  // namespace tav

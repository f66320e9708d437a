// SPDX-License-Identifier: Apache-2.0
// Where an essay's text comes from: under the unicode text rules a document (.docx, .odt,
// .pdf, .html) is read as its text and a plain text file is decoded to UTF-8; under the
// designed byte rules the file's bytes are the text, as they always were.
#pragma once

#include <string>

#include "text/text_rules.h"

namespace tav {

// The text of the essay whose file (named by path, for its kind) holds bytes. False, with the
// reason, when the file cannot be read as text (an encrypted or scanned PDF, a damaged
// archive, an old binary Word document); nothing of such a file may be counted.
bool EssayText(const std::string& path, const std::string& bytes, const TextRules& rules,
               std::string& text, std::string* why = nullptr);

// The same in place: bytes become the essay's text.
bool ToEssayText(const std::string& path, std::string& bytes, const TextRules& rules,
                 std::string* why = nullptr);

// Whether the file name is of a document kind that is read through a library.
bool IsDocumentName(const std::string& path);

}  // namespace tav

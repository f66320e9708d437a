// SPDX-License-Identifier: Apache-2.0
// The text of documents, each kind through its library: Office Open XML and OpenDocument text
// through libzip and libxml2, PDF through poppler, HTML through libxml2's HTML parser.
// Paragraphs end in a line end; the result is UTF-8. False with the reason when unreadable.
#pragma once

#include <string>
#include <string_view>

namespace tav {

bool DocxText(std::string_view bytes, std::string& text, std::string& why);
bool OdtText(std::string_view bytes, std::string& text, std::string& why);
bool PdfText(std::string_view bytes, std::string& text, std::string& why);
bool HtmlText(std::string_view bytes, std::string& text, std::string& why);

}  // namespace tav

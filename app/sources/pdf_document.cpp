// SPDX-License-Identifier: Apache-2.0
// PDF text through poppler: the text layer of every page, pages one after another. A PDF that
// asks for a password, or whose pages hold no text (a scan), has no text to read.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>

#include "sources/documents.h"

namespace tav {

namespace {

void Quiet(const std::string&, void*) {}

}  // namespace

bool PdfText(std::string_view bytes, std::string& text, std::string& why) {
    text.clear();
    // poppler would write its complaints about a damaged file to standard error.
    poppler::set_debug_error_function(Quiet, nullptr);
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc) {
        why = "a damaged PDF, or one that asks for a password";
        return false;
    }
    if (doc->is_locked()) {
        why = "an encrypted PDF that asks for a password";
        return false;
    }
    const int pages = doc->pages();
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) continue;
        const poppler::byte_array utf8 = page->text().to_utf8();
        text.append(utf8.data(), utf8.size());
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    if (text.find_first_not_of(" \t\r\n\f") == std::string::npos) {
        why = "a PDF without a text layer (a scan?)";
        text.clear();
        return false;
    }
    return true;
}

}  // namespace tav

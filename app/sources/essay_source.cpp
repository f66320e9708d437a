// SPDX-License-Identifier: Apache-2.0
#include "sources/essay_source.h"

#include "sources/documents.h"
#include "text/decoding.h"

namespace tav {

namespace {

// Chooses by the file's name, and for two old formats by the first bytes too, how an essay's bytes
// become UTF-8 text. EssayText tries a library reader first, then refuses binary Word and RTF, and
// decodes what is left as plain text; ToEssayText does the same in place. With rules.unicode off,
// both let the bytes through as they are.
std::string Extension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // In "/a.b/essay" the last dot comes before the last slash, so it belongs to a folder and
    // there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

using Reader = bool (*)(std::string_view, std::string&, std::string&);

Reader DocumentReader(const std::string& ext) {
    if (ext == "docx") return DocxText;
    if (ext == "odt") return OdtText;
    if (ext == "pdf") return PdfText;
    if (ext == "html" || ext == "htm" || ext == "xhtml") return HtmlText;
    return nullptr;
}

}  // namespace

bool IsDocumentName(const std::string& path) {
    return DocumentReader(Extension(path)) != nullptr;
}

bool EssayText(const std::string& path, const std::string& bytes, const TextRules& rules,
               std::string& text, std::string* why) {
    if (!rules.unicode) {
        text = bytes;
        return true;
    }
    const std::string ext = Extension(path);
    std::string reason;
    bool ok = true;
    // The name wins over the content: a file called .docx goes to DocxText even if it starts with
    // the old Word signature.
    if (Reader reader = DocumentReader(ext)) {
        ok = reader(bytes, text, reason);
        // The libraries' text is UTF-8 by their word; the tokenizer relies on it.
        if (ok && !IsValidUtf8(text)) text = ValidUtf8(text);
    } else if (ext == "doc" || bytes.compare(0, 4, "\xD0\xCF\x11\xE0") == 0) {
        reason = "an old binary Word document; save it as .docx, .odt or .txt";
        ok = false;
    } else if (ext == "rtf" || bytes.compare(0, 5, "{\\rtf") == 0) {
        reason = "an RTF document; save it as .docx, .odt or .txt";
        ok = false;
    } else {
        ok = DecodeToUtf8(bytes, rules.LegacyEncoding(), text, &reason);
    }
    if (!ok) {
        text.clear();
        if (why) *why = reason;
    }
    return ok;
}

bool ToEssayText(const std::string& path, std::string& bytes, const TextRules& rules,
                 std::string* why) {
    if (!rules.unicode) return true;
    std::string text;
    const bool ok = EssayText(path, bytes, rules, text, why);
    // After a failure EssayText has cleared text, so bytes become empty and nothing of the file
    // can be counted.
    bytes = std::move(text);
    return ok;
}

}  // namespace tav

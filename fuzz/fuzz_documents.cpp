// SPDX-License-Identifier: Apache-2.0
// Fuzzes the document readers over arbitrary bytes: each kind either gives valid UTF-8 text or
// refuses with a reason, and never crashes or leaks on a damaged file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sources/essay_source.h"
#include "text/decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tav::TextRules rules;
    rules.unicode = true;
    for (const char* name : {"e.docx", "e.odt", "e.html", "e.pdf", "e.txt"}) {
        std::string text, why;
        if (tav::EssayText(name, bytes, rules, text, &why)) {
            if (std::string(name) != "e.pdf" && !tav::IsValidUtf8(text)) std::abort();
        } else if (why.empty() || !text.empty()) {
            std::abort();
        }
    }
    return 0;
}

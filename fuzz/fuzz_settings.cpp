// SPDX-License-Identifier: Apache-2.0
// Fuzzes the settings file's list of recent projects: whatever the file held, remembering a
// project puts it first, keeps at most six lines, and writes a file that reads back as the same
// list; remembering it again changes nothing more after the first fold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/settings.h"
#include "text/text_folding.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The lines as the settings file is read: split at LF, a CR before it dropped, empty lines
// left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line is the project to remember (a folded path, as the program makes it); the
    // rest is the file's content.
    const size_t eol = input.find('\n');
    std::string entry = tav::FoldText(input.substr(0, eol));
    const std::string content = eol == std::string::npos ? "" : input.substr(eol + 1);
    while (!entry.empty() && entry.back() == '\r') entry.pop_back();
    if (entry.empty()) return 0;

    const std::string once = tav::RememberedList(content, entry);
    const std::vector<std::string> lines = Lines(once);
    Check(!lines.empty() && lines.size() <= 6 && lines.front() == entry);
    std::string rewritten;
    for (const std::string& line : lines) rewritten += line + "\r\n";
    Check(rewritten == once);
    const std::string twice = tav::RememberedList(once, entry);
    Check(tav::RememberedList(twice, entry) == twice);
    return 0;
}

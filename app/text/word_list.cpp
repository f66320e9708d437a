// SPDX-License-Identifier: Apache-2.0
#include "text/word_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "text/unicode_text.h"

namespace tav {

// Parses a word file into a set of lower-cased words. Read loads the whole file as bytes and hands
// them to FromText, which walks them line by line and gives the finished list out as const.
std::shared_ptr<const WordList> WordList::FromText(std::string_view text) {
    auto list = std::make_shared<WordList>();
    std::size_t at = 0;
    // A byte-order mark left in place would become part of the first word, which then would never
    // match.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // After a last line without a line feed this lies past the end, which stops the loop.
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#' || line.front() == '|') continue;
        // The set merges words that differ only in case.
        list->words_.insert(UnicodeLower(line));
    }
    return list;
}

std::shared_ptr<const WordList> WordList::Read(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = std::strerror(errno);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str());
}

}  // namespace tav

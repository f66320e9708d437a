// SPDX-License-Identifier: Apache-2.0
// A list of words read from a UTF-8 file, one word a line, looked up as written after Unicode
// lower-casing: the stop-word lists of the languages and a project's own list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tav {

class WordList {
  public:
    // The words of the file (blank lines and lines starting with "#" or "|" left out, blanks
    // and tabs trimmed, lower-cased); null with the reason when the file cannot be read.
    static std::shared_ptr<const WordList> Read(const std::string& path, std::string* why);
    static std::shared_ptr<const WordList> FromText(std::string_view text);

    bool Has(std::string_view lowerWord) const { return words_.count(std::string(lowerWord)) != 0; }
    std::size_t Size() const { return words_.size(); }

  private:
    std::unordered_set<std::string> words_;
};

}  // namespace tav

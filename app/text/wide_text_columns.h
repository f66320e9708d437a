// SPDX-License-Identifier: Apache-2.0
// Room for long texts in query results: tokens (a phrase of two long words) and paths can be
// longer than the library's default automatic text buffer of 255 bytes, and a value longer than
// its buffer comes back cut. Every query that returns tokens or paths widens the buffers first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// Raises the library's automatic text buffers (SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR) to hold
// texts of `longest` bytes for the statements sent while it lives, and puts them back after.
class WideTextColumns {
  public:
    explicit WideTextColumns(std::size_t longest);
    ~WideTextColumns();
    WideTextColumns(const WideTextColumns&) = delete;
    WideTextColumns& operator=(const WideTextColumns&) = delete;

  private:
    int32_t saved_[3] = {};
};

// The longest of the tokens, in bytes.
std::size_t LongestToken(const std::vector<std::string>& tokens);

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// Many rows through one prepared statement: the values go to the driver as bound parameter
// arrays, thousands of rows an execute, so that a server gets the statement once and then only
// values, instead of a statement text to parse for every few hundred rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class BoundRows {
  public:
    // `sql` holds one "?" per column; `types` has a letter per column, in order: 'T' for a
    // text, 'I' for an integer.
    BoundRows(std::string sql, std::string types);

    // One row: its texts in the order of the text columns, and its integers in the order of
    // the integer columns.
    void AddRow(std::initializer_list<std::string_view> texts,
                std::initializer_list<int64_t> integers);
    std::size_t Rows() const;

    // Prepares the statement on database 1, statement 1, and sends every row gathered, in
    // order; the progress window is served between two executes. False when the database
    // refused a row (the caller rolls the transaction back), the driver's reason on the error
    // stack.
    bool Send();

  private:
    bool SendRows(std::size_t first, std::size_t count);

    std::string sql_;
    std::string types_;
    // Column-major: texts_[c] holds text column c's values of every row, their ends beside.
    std::vector<std::string> texts_;
    std::vector<std::vector<std::size_t>> ends_;
    std::vector<std::vector<int64_t>> integers_;
};

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "training/bound_rows.h"

#include <odelix.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "project/engine.h"
#include "project/statement_result.h"
#include "text/store_numbers.h"
#include "training/write_retry.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// Rows an execute sends: enough that a round trip's cost vanishes, few enough that the
// progress window is served between two executes.
constexpr std::size_t kRowsPerExecute = 4096;
// The most bytes of one text column's array: every value takes the longest value's width.
constexpr std::size_t kTextArrayBytes = 1 << 20;
// What a status keeps when the driver does not report the sets one by one.
constexpr uint16_t kUnreported = 0xffff;

}  // namespace

BoundRows::BoundRows(std::string sql, std::string types)
    : sql_(std::move(sql)), types_(std::move(types)) {
    const auto texts = static_cast<std::size_t>(std::count(types_.begin(), types_.end(), 'T'));
    texts_.resize(texts);
    ends_.resize(texts);
    integers_.resize(types_.size() - texts);
}

void BoundRows::AddRow(std::initializer_list<std::string_view> texts,
                       std::initializer_list<int64_t> integers) {
    std::size_t c = 0;
    for (std::string_view text : texts) {
        texts_[c].append(text);
        ends_[c].push_back(texts_[c].size());
        ++c;
    }
    c = 0;
    for (int64_t value : integers) integers_[c++].push_back(value);
}

std::size_t BoundRows::Rows() const {
    return !ends_.empty() ? ends_[0].size() : integers_.empty() ? 0 : integers_[0].size();
}

bool BoundRows::Send() {
    const std::size_t rows = Rows();
    if (rows == 0) return true;
    if (!SQL_Okay(SQL_Statement(kDb, kStmt, 1, sql_))) return false;
    std::size_t first = 0;
    while (first < rows) {
        // As many rows as fit the bounds, at least one.
        std::size_t count = 0, widest = 1;
        while (first + count < rows && count < kRowsPerExecute) {
            std::size_t width = widest;
            const std::size_t i = first + count;
            for (const std::vector<std::size_t>& ends : ends_)
                width = std::max(width, ends[i] - (i == 0 ? 0 : ends[i - 1]) + 1);
            if (count > 0 && (count + 1) * width > kTextArrayBytes) break;
            widest = width;
            ++count;
        }
        if (!SendRows(first, count)) return false;
        first += count;
        if (first < rows) Ws().KeepResponsive();
    }
    return true;
}

bool BoundRows::SendRows(std::size_t first, std::size_t count) {
    std::vector<std::vector<char>> buffers(texts_.size());
    std::vector<std::vector<int64_t>> lengths(texts_.size());
    std::size_t text = 0, integer = 0;
    for (std::size_t column = 0; column < types_.size(); ++column) {
        const auto parameter = static_cast<int32_t>(column + 1);
        if (types_[column] != 'T') {
            int64_t* values = integers_[integer++].data() + first;
            if (!SQL_Okay(SQL_BindParameter(kDb, kStmt, parameter, SQL_C_SBIGINT, SQL_BIGINT, 0,
                                            values, sizeof(int64_t), nullptr)))
                return false;
            continue;
        }
        const std::size_t c = text++;
        auto begin = [&](std::size_t i) { return i == 0 ? 0 : ends_[c][i - 1]; };
        std::size_t width = 1;
        for (std::size_t i = first; i < first + count; ++i)
            width = std::max(width, ends_[c][i] - begin(i) + 1);
        buffers[c].assign(width * count, '\0');
        lengths[c].resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t from = begin(first + i), length = ends_[c][first + i] - from;
            std::memcpy(buffers[c].data() + i * width, texts_[c].data() + from, length);
            lengths[c][i] = static_cast<int64_t>(length);
        }
        if (!SQL_Okay(SQL_BindParameter(kDb, kStmt, parameter, SQL_C_CHAR, SQL_VARCHAR,
                                        static_cast<uint32_t>(width - 1), buffers[c].data(),
                                        static_cast<int64_t>(width), lengths[c].data())))
            return false;
    }
    std::vector<uint16_t> statuses(count, kUnreported);
    if (!SQL_Okay(SQL_ParameterSets(kDb, kStmt, static_cast<uint32_t>(count), statuses.data())))
        return false;
    // An UPDATE whose rows match nothing answers "no data": no failure.
    const int32_t rc = SQL_Statement(kDb, kStmt, 2, "");
    if (!Accepted(ResultOf(rc))) return false;
    // A cluster that aborted the transaction for another writer's commit may say so only in a
    // record of an execute that "succeeded with information"; the rows it took are gone, and
    // what follows would run in a new transaction: the batch fails and is tried again.
    if (rc == SQL_SUCCESS_WITH_INFO && SQL_ErrorCount() > 0 &&
        IsTransientRefusal(CurrentEngine(), SQL_State(), SQL_ErrorNativeCode(), OnClusterNode()))
        return false;
    // A set the driver did not use (after one that failed) was not stored either.
    return std::none_of(statuses.begin(), statuses.end(),
                        [](uint16_t s) { return s == SQL_PARAM_ERROR || s == SQL_PARAM_UNUSED; });
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_rows.h"

#include <odelix.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <vector>

#include "project/checked_statement.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "text/wide_text_columns.h"
#include "training/token_batch.h"
#include "training/token_store.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {

// The leading 0 is the start of the first token. Each Add appends an end, so starts_ holds one
// entry more than there are rows, which Size and Vocab rely on.
ScoringRows::ScoringRows(int groups) : groups_(groups), starts_{0} {}

void ScoringRows::Reserve(std::size_t rows, std::size_t bytes) {
    arena_.reserve(bytes);
    starts_.reserve(rows + 1);
    p_.reserve(rows * (groups_ + 1));
}

void ScoringRows::Add(std::string_view vocab, const double* p) {
    arena_.append(vocab);
    starts_.push_back(arena_.size());
    // Fills the unused [0], so that P(row)[g] needs no shift. With 3 groups a row takes 4 values,
    // and row 2 begins at p_[8].
    p_.push_back(0);
    p_.insert(p_.end(), p + 1, p + 1 + groups_);
}

std::size_t ScoringRows::Slot(std::string_view token) const {
    // The mask picks a slot only because Finish makes the number of slots a power of two; the
    // table must not be empty.
    return TokenHash(token) & (slots_.size() - 1);
}

void ScoringRows::Finish() {
    const std::size_t n = Size();
    // Sorted on the first eight bytes of the token read as a big-endian number (shorter ones
    // padded with zeros, which orders as the bytes do), the whole token only where those tie.
    struct Keyed {
        uint64_t head;
        uint32_t row;
    };
    std::vector<Keyed> keyed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view v = Vocab(i);
        uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = head << 8 | (b < v.size() ? static_cast<unsigned char>(v[b]) : 0u);
        keyed[i] = {head, static_cast<uint32_t>(i)};
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c = Vocab(a.row).compare(Vocab(b.row));
        return c != 0 ? c < 0 : a.row < b.row;
    });
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = keyed[i].row;
    // At most half the slots taken, so that a search ends after a probe or two.
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t place = 0; place < n; ++place) {
        const std::string_view token = Vocab(order_[place]);
        if (place > 0 && Vocab(order_[place - 1]) == token) continue;
        std::size_t s = Slot(token);
        while (slots_[s] != 0) s = (s + 1) & (size - 1);
        slots_[s] = static_cast<uint32_t>(place + 1);
    }
}

std::pair<uint32_t, uint32_t> ScoringRows::Find(std::string_view token) const {
    if (slots_.empty()) return {0, 0};
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = Slot(token); slots_[s] != 0; s = (s + 1) & mask) {
        const uint32_t first = slots_[s] - 1;
        // Another token may hold the slot after a collision; the search goes on until a free slot
        // shows that the token is absent.
        if (Vocab(order_[first]) != token) continue;
        uint32_t last = first + 1;
        while (last < order_.size() && Vocab(order_[last]) == token) ++last;
        return {first, last};
    }
    return {0, 0};
}

// Compares the sizes of the parts and the ranges of their entries. Starts that begin at 0, never
// fall and end at the arena's size keep each token inside the arena.
bool ScoringRows::Consistent() const {
    const std::size_t n = starts_.empty() ? 0 : starts_.size() - 1;
    if (groups_ < 1 || groups_ > 5 || starts_.empty() || starts_.front() != 0 ||
        starts_.back() != arena_.size() || p_.size() != n * (groups_ + 1) || order_.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (starts_[i] > starts_[i + 1] || order_[i] >= n) return false;
    }
    if (slots_.size() < 2 * n || slots_.empty() || (slots_.size() & (slots_.size() - 1)) != 0)
        return false;
    for (uint32_t s : slots_) {
        // n itself is allowed because a slot holds a place plus one.
        if (s > n) return false;
    }
    return true;
}

namespace {

bool IsTextType(int32_t type) {
    return type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR ||
           type == SQL_WCHAR || type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
}

// The rows of `select` (run on statement 1 of database 1), each handed to rows.Add. When the
// library bound the token as text and the probabilities as doubles, those columns are bound
// again, with the same types, to buffers of this loop, which reads them straight after each
// fetch: the driver converts every value as it does for the library's buffers, and the getters'
// work per row is saved. Otherwise the getters read each row.
bool ReadRows(const std::string& select, std::size_t longest, int firstP, int groups,
              ScoringRows& rows) {
    WideTextColumns buffers(longest);
    if (!RunStoreSql(select)) return false;
    const int32_t vocabType = SQL_ResultColumnType(kDb, kStmt, 1);
    const int32_t vocabSize = SQL_ResultColumnSize(kDb, kStmt, 1);
    bool direct = IsTextType(vocabType) && vocabSize > 0;
    std::array<int32_t, 6> types{};
    for (int g = 1; g <= groups && direct; ++g) {
        types[g] = SQL_ResultColumnType(kDb, kStmt, firstP + g - 1);
        direct = types[g] == SQL_DOUBLE || types[g] == SQL_FLOAT;
    }
    std::vector<char> vocab(direct ? static_cast<std::size_t>(vocabSize) : 0);
    std::array<double, 6> values{};
    std::array<int64_t, 6> indicators{};
    int64_t vocabIndicator = 0;
    if (direct) {
        direct = SQL_Okay(SQL_ManualBindColumn(kDb, kStmt, 1, vocabType, vocab.data(), vocabSize,
                                               &vocabIndicator)) != 0;
        for (int g = 1; g <= groups && direct; ++g) {
            direct = SQL_Okay(SQL_ManualBindColumn(kDb, kStmt, firstP + g - 1, types[g],
                                                   &values[g], sizeof(double),
                                                   &indicators[g])) != 0;
        }
        if (!direct) {
            // Half bound: every column back to the library's own buffers.
            SQL_UnbindColumn(kDb, kStmt, -1);
            SQL_AutoBindColumn(kDb, kStmt, -1);
        }
    }
    std::array<double, 6> p{};
    bool ok = true;
    for (std::size_t n = 0;; ++n) {
        const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
        if (rc == 100 || SQL_EndOfData(kDb, kStmt)) break;
        // A signal ends the reading (a model's rows can take seconds): the run is ending.
        if (!SQL_Okay(rc) || InterruptSignal() != 0) {
            ok = false;
            break;
        }
        if (direct) {
            // As the text getter reads a bound buffer: up to the length the driver gave, the
            // whole buffer when it gave none, nothing for a null.
            std::string_view token;
            if (vocabIndicator == SQL_NO_TOTAL) {
                token = std::string_view(vocab.data(), vocab.size());
            } else if (vocabIndicator > 0) {
                token = std::string_view(
                    vocab.data(), std::min<std::size_t>(static_cast<std::size_t>(vocabIndicator),
                                                        vocab.size()));
            }
            for (int g = 1; g <= groups; ++g)
                p[g] = indicators[g] == SQL_NULL_DATA ? 0.0 : values[g];
            rows.Add(token, p.data());
        } else {
            const std::string token = SQL_ResultColumnStr(kDb, kStmt, 1);
            for (int g = 1; g <= groups; ++g)
                p[g] = SQL_ResultColumnFloat(kDb, kStmt, firstP + g - 1);
            rows.Add(token, p.data());
        }
        if (n % 256 == 0) Ws().KeepResponsive();
    }
    // The buffers of this loop go now; a failure's records stay for the caller.
    if (direct) SQL_UnbindColumn(kDb, kStmt, -1);
    if (!ok) return false;
    // The driver may hold the whole result; it goes before the caller builds on the rows.
    SQL_CloseStatement(kDb, kStmt);
    return true;
}

}  // namespace

ScoringRows LoadScoringRows(const std::string& table, const std::string& condition,
                            const std::string& select, int firstP, int groups) {
    ScoringRows rows(groups);
    // Four bytes per character covers any encoding the length function may count in. The
    // count and the length of all tokens bound what the low-information cut then selects.
    double sizes[3] = {};
    SQL_ErrorClearAll();
    const int sized = QueryRow(ScoringRowsSizeSql(table, condition), 3, sizes);
    if (sized == 1) {
        rows.Reserve(static_cast<std::size_t>(sizes[1]),
                     static_cast<std::size_t>(sizes[2]) + static_cast<std::size_t>(sizes[1]));
    }
    // A failure is recorded: the run stops with it instead of scoring without these rows.
    if (sized < 0 || !ReadRows(select, 4 * static_cast<std::size_t>(sizes[0]), firstP, groups, rows)) {
        RecordDatabaseFailure();
        return ScoringRows(groups);
    }
    rows.Finish();
    return rows;
}

}  // namespace tav

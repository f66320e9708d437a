// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_rows.h"

#include <odelix.h>

#include <algorithm>

#include "project/checked_statement.h"
#include "training/token_store.h"

namespace tav {

ScoringRows LoadScoringRows(const std::string& table, const std::string& condition,
                            const std::string& select, int firstP, int groups) {
    ScoringRows rows;
    // Four bytes per character covers any encoding the length function may count in.
    double longest = 0;
    SQL_ErrorClearAll();
    std::vector<ModelRow> read;
    // A failure is recorded: the run stops with it instead of scoring without these rows.
    if (QueryRow("select max(length(Vocab)) from " + table + " WHERE " + condition, 1, &longest) <
            0 ||
        !ReadModelRows(select, 4 * static_cast<std::size_t>(longest), firstP, groups, read)) {
        RecordDatabaseFailure();
        return rows;
    }
    rows.vocab.reserve(read.size());
    rows.p.reserve(read.size());
    rows.index.reserve(read.size());
    for (ModelRow& r : read) {
        rows.index[r.vocab].push_back(rows.p.size());
        rows.p.push_back(r.p);
        rows.vocab.push_back(std::move(r.vocab));
    }
    std::vector<std::size_t> order(rows.vocab.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = rows.vocab[a].compare(rows.vocab[b]);
        return c != 0 ? c < 0 : a < b;
    });
    rows.rank.resize(order.size());
    for (std::size_t r = 0; r < order.size(); ++r) rows.rank[order[r]] = r;
    return rows;
}

}  // namespace tav

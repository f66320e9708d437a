#include "scoring/scoring_rows.h"

#include <odelix.h>

#include "training/token_store.h"

namespace tav {

ScoringRows LoadScoringRows(const std::string& table, const std::string& condition,
                            const std::string& select) {
    ScoringRows rows;
    // Four bytes per character covers any encoding the length function may count in.
    double longest = 0;
    QueryRow("select max(length(Vocab)) from " + table + " WHERE " + condition, 1, &longest);
    std::vector<ModelRow> read;
    if (!ReadModelRows(select, 4 * static_cast<std::size_t>(longest), read)) return rows;
    rows.vocab.reserve(read.size());
    rows.p.reserve(read.size());
    rows.index.reserve(read.size());
    for (ModelRow& r : read) {
        rows.index[r.vocab].push_back(rows.p.size());
        rows.p.push_back(r.p);
        rows.vocab.push_back(std::move(r.vocab));
    }
    return rows;
}

}  // namespace tav

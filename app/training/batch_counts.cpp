// SPDX-License-Identifier: Apache-2.0
#include "training/batch_counts.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "project/engine.h"
#include "project/project_info.h"
#include "project/statement_result.h"
#include "project/store_dialect.h"
#include "project/store_sql.h"
#include "text/tokenizer.h"
#include "text/wide_text_columns.h"
#include "training/bound_rows.h"
#include "training/literal_lists.h"
#include "training/statement_timing.h"
#include "training/store_queries.h"

namespace tav {
namespace {

std::size_t LongestToken(const std::vector<const std::string*>& tokens) {
    std::size_t longest = 0;
    for (const std::string* t : tokens) longest = std::max(longest, t->size());
    return longest;
}

// Known tokens grouped by their (v, w) change, so that one UPDATE serves each group.
using ByChange = std::map<std::pair<int64_t, int64_t>, std::vector<const std::string*>>;

// New rows as bound parameter arrays (the server gets the statement once and then only the
// rows' values).
bool InsertBound(const TokenCounts& counts, const std::vector<const TokenCounts::Entry*>& fresh,
                 KnownFilter* filter) {
    BoundRows insert(
        dialect::BoundInsertSql(counts.Table(), KindColumn(counts.Kind()), counts.Group()), "TIII");
    for (const TokenCounts::Entry* e : fresh) {
        insert.AddRow({e->token}, {e->count.w, e->count.v, StopFlag(e->token)});
        if (filter != nullptr) filter->Add(e->hash);
    }
    TimedCall timed(StatementKind::Insert);
    CountStatement(StatementKind::Insert);
    return insert.Send();
}

// New rows as PostgreSQL's array literals.
bool InsertArrays(const TokenCounts& counts, const std::vector<const TokenCounts::Entry*>& fresh,
                  KnownFilter* filter) {
    const char* kindColumn = KindColumn(counts.Kind());
    dialect::ArrayRows rows;
    for (const TokenCounts::Entry* e : fresh) {
        if (!rows.Empty() && rows.Bytes() + e->token.size() + 40 > dialect::InsertBytes()) {
            if (!RunStoreSql(rows.InsertSql(counts.Table(), kindColumn, counts.Group())))
                return false;
            rows = dialect::ArrayRows();
        }
        rows.Add(e->token, e->count.w, e->count.v, StopFlag(e->token));
        if (filter != nullptr) filter->Add(e->hash);
    }
    return rows.Empty() || RunStoreSql(rows.InsertSql(counts.Table(), kindColumn, counts.Group()));
}

// New rows as lists of values, many to a statement.
bool InsertValues(const TokenCounts& counts, const std::vector<const TokenCounts::Entry*>& fresh,
                  KnownFilter* filter) {
    const std::string head =
        dialect::InsertHead(counts.Table(), KindColumn(counts.Kind()), counts.Group());
    const std::string tail = dialect::InsertTail(counts.Table(), counts.Group());
    std::string sql = head;
    for (const TokenCounts::Entry* e : fresh) {
        const std::string row =
            dialect::InsertRow(e->token, e->count.w, e->count.v, StopFlag(e->token));
        if (sql.size() > head.size() &&
            sql.size() + row.size() + tail.size() + 1 > dialect::InsertBytes()) {
            if (!RunStoreSql(sql + tail)) return false;
            sql = head;
        }
        if (sql.size() > head.size()) sql += ',';
        sql += row;
        if (filter != nullptr) filter->Add(e->hash);
    }
    return sql.size() == head.size() || RunStoreSql(sql + tail);
}

}  // namespace

int StopFlag(const std::string& token) {
    const std::size_t blank = token.find(' ');
    const TextRules& rules = gProject.text;
    if (blank == std::string::npos) return IsRulesStopWord(token, rules) ? 1 : 0;
    const std::string_view whole(token);
    return IsRulesStopWord(whole.substr(0, blank), rules) ||
                   IsRulesStopWord(whole.substr(blank + 1), rules)
               ? 1
               : 0;
}

bool KnownTokens(const TokenCounts& counts, const std::vector<char>& ask,
                 std::vector<char>& known) {
    known.assign(counts.Distinct(), 0);
    std::vector<const std::string*> list;
    list.reserve(counts.Distinct());
    for (std::size_t i = 0; i < counts.Distinct(); ++i) {
        if (ask.empty() || ask[i]) list.push_back(&counts.Entries()[i].token);
    }
    if (list.empty()) return true;
    WideTextColumns buffers(LongestToken(list));
    std::vector<std::string> found;
    return ForEachTokenList(list, [&](const std::string& in) {
        if (!QueryTexts(KnownTokensSql(counts.Table(), in, counts.Kind()), 0, found)) return false;
        for (const std::string& t : found) {
            const std::ptrdiff_t at = counts.IndexOf(t);
            if (at >= 0) known[static_cast<std::size_t>(at)] = 1;
        }
        return true;
    });
}

bool AddCounts(const TokenCounts& counts, KnownFilter* filter) {
    if (counts.Empty()) return true;
    ByChange changes;
    std::vector<const TokenCounts::Entry*> fresh;
    if (CurrentEngine() != Engine::Sqlite) {
        // A server adds to a known token's row itself (the insert's tail), so every token goes
        // into the inserts, in the batch's order: no lookup and no update per change, a few
        // round trips per batch. New rows land in the same order as before.
        for (const TokenCounts::Entry& e : counts.Entries()) fresh.push_back(&e);
    } else {
        const std::vector<TokenCounts::Entry>& entries = counts.Entries();
        // A token the filter certainly lacks is new: no lookup.
        std::vector<char> ask, known;
        if (filter != nullptr) {
            ask.resize(entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i)
                ask[i] = filter->MayHold(entries[i].hash) ? 1 : 0;
        }
        if (!KnownTokens(counts, ask, known)) return false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TokenCounts::Entry& e = entries[i];
            if (known[i])
                changes[{e.count.v, e.count.w}].push_back(&e.token);
            else
                fresh.push_back(&e);
        }
    }

    // Named members rather than a structured binding: clang (the fuzz build) cannot capture one.
    for (const auto& byChange : changes) {
        const auto& change = byChange.first;
        const auto& tokens = byChange.second;
        if (!ForEachTokenList(tokens, [&](const std::string& in) {
                return RunStoreSql(AddToKnownSql(counts.Table(), counts.Group(), change.first,
                                                 change.second, in, counts.Kind()));
            })) {
            return false;
        }
    }
    if (dialect::BoundInserts()) return InsertBound(counts, fresh, filter);
    if (dialect::ArrayInserts()) return InsertArrays(counts, fresh, filter);
    return InsertValues(counts, fresh, filter);
}

bool SubtractCounts(const TokenCounts& counts) {
    ByChange changes;
    for (const TokenCounts::Entry& e : counts.Entries())
        changes[{e.count.v, e.count.w}].push_back(&e.token);
    // Named members rather than a structured binding: clang (the fuzz build) cannot capture one.
    for (const auto& byChange : changes) {
        const auto& change = byChange.first;
        const auto& tokens = byChange.second;
        if (!ForEachTokenList(tokens, [&](const std::string& in) {
                return RunStoreSql(SubtractFromKnownSql(counts.Table(), counts.Group(),
                                                        change.first, change.second, in,
                                                        counts.Kind()));
            })) {
            return false;
        }
    }
    return true;
}

bool AddTrainedEssays(int g, int64_t essays) {
    if (essays == 0) return true;
    // The counts live in the one trainsize row: an update that finds none has counted nothing.
    return StoreStatement(TrainedEssaysSql(g, essays), true) == StatementResult::Done;
}

}  // namespace tav

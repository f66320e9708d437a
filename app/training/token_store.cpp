// SPDX-License-Identifier: Apache-2.0
#include "training/token_store.h"

#include <odelix.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string_view>

#include "project/engine.h"
#include "project/project_info.h"
#include "project/statement_result.h"
#include "text/stop_words.h"
#include "text/wide_text_columns.h"
#include "training/bound_rows.h"
#include "training/store_sql.h"
#include "training/store_upgrade.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

constexpr int32_t kDb = 1;
constexpr int32_t kStmt = 1;
constexpr char kTrainsizeRowsSql[] = "SELECT count(*) FROM trainsize";
constexpr char kNoModelRowText[] =
    "the database is damaged: its model table holds no row, so no change can be made";
constexpr int32_t kAttrAutocommit = 102;
constexpr int32_t kCommit = 0;
constexpr int32_t kRollback = 1;

// Statements stay well below every engine's limit on statement length (and MariaDB's packet),
// and short enough (some 25 ms on SQLite) that the progress window is served between two of
// them however large the batch; longer ones stored no faster.
constexpr std::size_t kStatementBytes = 64 * 1024;

// ---- the texts that may differ between database engines ----
namespace dialect {

// The first statement of a reading transaction: REPEATABLE READ gives it one snapshot on the
// servers (MariaDB's sessions otherwise read committed rows statement by statement); SQLite's
// transaction is a snapshot already.
const char* SnapshotIsolation() {
    switch (CurrentEngine()) {
        case Engine::Postgres:
        case Engine::Mariadb:
            return "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ";
        default:
            return "";
    }
}

// A text literal. Tokens never hold a single quote; a backslash is an ordinary character on
// every engine (MariaDB's session is set so when the project is opened, PrepareConnection).
std::string Literal(const std::string& token) {
    return "'" + token + "'";
}

// Rows inserted per statement: one VALUES list of many rows (SQLite, PostgreSQL, MariaDB).
std::string InsertHead(const std::string& table, const char* kindColumn, int g) {
    const std::string gs = std::to_string(g);
    return "INSERT INTO " + table + " (Vocab,w" + gs + ",v" + gs + "," + kindColumn +
           ",isstop) VALUES ";
}

// After the rows of an insert. On a server the unique key on token and kind meets any row that
// is there already, and the insert adds to it: a second row for a token can never arise, even
// from a writer that does not take the writer lock. SQLite's file has one writer at a time.
std::string InsertTail(const std::string& table, int g) {
    const std::string v = "v" + std::to_string(g), w = "w" + std::to_string(g);
    switch (CurrentEngine()) {
        case Engine::Postgres:
            return " ON CONFLICT (Vocab, isword, isphrase, isarg) DO UPDATE SET " + v + " = " +
                   table + "." + v + " + EXCLUDED." + v + ", " + w + " = " + table + "." + w +
                   " + EXCLUDED." + w;
        case Engine::Mariadb:
            return " ON DUPLICATE KEY UPDATE " + v + " = " + v + " + VALUES(" + v + "), " + w +
                   " = " + w + " + VALUES(" + w + ")";
        default:
            return {};
    }
}

// The longest multi-row insert. A server takes one statement per round trip over the network,
// so there they are larger; MariaDB's smallest packet limit (1 MB before 10.2) still holds
// them.
std::size_t InsertBytes() {
    return CurrentEngine() == Engine::Sqlite ? kStatementBytes : 512 * 1024;
}

// PostgreSQL's rows of an insert as one array literal per column, unnested into rows in the
// arrays' order (so the rows' numbers count up as with a list of values).
class ArrayRows {
  public:
    void Add(const std::string& token, int64_t w, int64_t v, int stop) {
        Next(tokens_);
        // Inside an element's double quotes only the quote and the backslash are special.
        tokens_ += '"';
        for (char ch : token) {
            if (ch == '"' || ch == '\\') tokens_ += '\\';
            tokens_ += ch;
        }
        tokens_ += '"';
        Next(w_);
        w_ += std::to_string(w);
        Next(v_);
        v_ += std::to_string(v);
        Next(stops_);
        stops_ += stop != 0 ? '1' : '0';
    }
    bool Empty() const { return tokens_.empty(); }
    std::size_t Bytes() const { return tokens_.size() + w_.size() + v_.size() + stops_.size(); }
    std::string InsertSql(const std::string& table, const char* kindColumn, int g) const {
        const std::string gs = std::to_string(g);
        return "INSERT INTO " + table + " (Vocab,w" + gs + ",v" + gs + "," + kindColumn +
               ",isstop) SELECT t, w, v, 1, s FROM unnest('{" + tokens_ + "}'::text[], '{" + w_ +
               "}'::bigint[], '{" + v_ + "}'::bigint[], '{" + stops_ +
               "}'::int[]) AS u(t, w, v, s)" + InsertTail(table, g);
    }

  private:
    static void Next(std::string& list) {
        if (!list.empty()) list += ',';
    }
    std::string tokens_, w_, v_, stops_;
};

// Whether new rows go as bound parameter arrays. MariaDB's driver sends an array in one round
// trip; PostgreSQL's sends every row on its own, and SQLite's parses the statement again for
// every row, so for them many rows in one statement text cost less.
bool BoundInserts() {
    return CurrentEngine() == Engine::Mariadb;
}

}  // namespace dialect

enum Kind { kQuery, kUpdate, kInsert, kTransaction };

Kind KindOf(const std::string& sql) {
    switch (sql.empty() ? 'S' : sql[0]) {
        case 'U':
        case 'u':
            return kUpdate;
        case 'I':
        case 'i':
            return kInsert;
        default:
            return kQuery;
    }
}

// Measures the time spent in the library for the store's profile.
class Timed {
  public:
    explicit Timed(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}
    ~Timed() {
        const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - start_)
                                  .count();
        StoreStats().libraryNanos += nanos;
        StoreStats().nanos[kind_] += nanos;
    }

  private:
    Kind kind_;
    std::chrono::steady_clock::time_point start_;
};

const char* KindColumn(int32_t kind) {
    return kind == 2 ? "isphrase" : kind == 3 ? "isarg" : "isword";
}

std::string KindFilter(int32_t kind) {
    return std::string(" AND ") + KindColumn(kind) + "=1";
}

std::string Digits(int64_t n) {
    return std::to_string(n);
}

// Sends `send(list)` for comma-separated lists of the items' literals, each short enough to keep
// its statement below the length limit.
template <typename Items, typename Literal, typename Send>
bool ForEachLiteralList(const Items& items, Literal literal, Send send) {
    std::string list;
    for (const auto& item : items) {
        const std::string text = literal(item);
        if (!list.empty() && list.size() + text.size() + 1 > kStatementBytes) {
            if (!send(list)) return false;
            list.clear();
        }
        if (!list.empty()) list += ',';
        list += text;
    }
    return list.empty() || send(list);
}

// IN lists of the tokens.
template <typename Send>
bool ForEachList(const std::vector<const std::string*>& tokens, Send send) {
    return ForEachLiteralList(
        tokens, [](const std::string* t) { return dialect::Literal(*t); }, send);
}

std::size_t Longest(const std::vector<const std::string*>& tokens) {
    std::size_t longest = 0;
    for (const std::string* t : tokens) longest = std::max(longest, t->size());
    return longest;
}

// Known tokens grouped by their (v, w) change, so that one UPDATE serves each group.
using ByChange = std::map<std::pair<int64_t, int64_t>, std::vector<const std::string*>>;

}  // namespace

int StopFlag(const std::string& token) {
    const std::size_t blank = token.find(' ');
    if (blank == std::string::npos) return IsStopWord(token) ? 1 : 0;
    const std::string_view whole(token);
    return IsStopWord(whole.substr(0, blank)) || IsStopWord(whole.substr(blank + 1)) ? 1 : 0;
}

// ---- batches ----

bool KnownTokens(const TokenCounts& counts, const std::vector<char>& ask,
                 std::vector<char>& known) {
    known.assign(counts.Distinct(), 0);
    std::vector<const std::string*> list;
    list.reserve(counts.Distinct());
    for (std::size_t i = 0; i < counts.Distinct(); ++i) {
        if (ask.empty() || ask[i]) list.push_back(&counts.Entries()[i].token);
    }
    if (list.empty()) return true;
    WideTextColumns buffers(Longest(list));
    std::vector<std::string> found;
    return ForEachList(list, [&](const std::string& in) {
        if (!QueryTexts("SELECT Vocab FROM " + counts.Table() + " WHERE Vocab IN (" + in + ")" +
                            KindFilter(counts.Kind()),
                        0, found)) {
            return false;
        }
        for (const std::string& t : found) {
            const std::ptrdiff_t at = counts.IndexOf(t);
            if (at >= 0) known[static_cast<std::size_t>(at)] = 1;
        }
        return true;
    });
}

bool AddCounts(const TokenCounts& counts, KnownFilter* filter) {
    if (counts.Empty()) return true;
    const std::string& table = counts.Table();
    const int32_t kind = counts.Kind();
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

    const std::string v = "v" + Digits(counts.Group()), w = "w" + Digits(counts.Group());
    for (const auto& [change, tokens] : changes) {
        const std::string head = "UPDATE " + table + " SET " + v + "=" + v + "+" +
                                 Digits(change.first) + ", " + w + "=" + w + "+" +
                                 Digits(change.second) + " WHERE Vocab IN (";
        if (!ForEachList(tokens, [&](const std::string& in) {
                return RunStoreSql(head + in + ")" + KindFilter(kind));
            })) {
            return false;
        }
    }

    if (dialect::BoundInserts()) {
        // The server gets the statement once and then only the rows' values.
        BoundRows insert(dialect::InsertHead(table, KindColumn(kind), counts.Group()) +
                             "(?,?,?,1,?)" + dialect::InsertTail(table, counts.Group()),
                         "TIII");
        for (const TokenCounts::Entry* e : fresh) {
            insert.AddRow({e->token}, {e->count.w, e->count.v, StopFlag(e->token)});
            if (filter != nullptr) filter->Add(e->hash);
        }
        Timed timed(kInsert);
        ++StoreStats().statements;
        ++StoreStats().count[kInsert];
        return insert.Send();
    }
    if (CurrentEngine() == Engine::Postgres) {
        // PostgreSQL reads a few array literals far faster than the same rows as lists of
        // values: the statement it parses is four literals long however many rows it holds.
        dialect::ArrayRows rows;
        for (const TokenCounts::Entry* e : fresh) {
            if (!rows.Empty() && rows.Bytes() + e->token.size() + 40 > dialect::InsertBytes()) {
                if (!RunStoreSql(rows.InsertSql(table, KindColumn(kind), counts.Group())))
                    return false;
                rows = dialect::ArrayRows();
            }
            rows.Add(e->token, e->count.w, e->count.v, StopFlag(e->token));
            if (filter != nullptr) filter->Add(e->hash);
        }
        return rows.Empty() || RunStoreSql(rows.InsertSql(table, KindColumn(kind), counts.Group()));
    }
    const std::string head = dialect::InsertHead(table, KindColumn(kind), counts.Group());
    const std::string tail = dialect::InsertTail(table, counts.Group());
    std::string sql = head;
    for (const TokenCounts::Entry* e : fresh) {
        const TokenCounts::Count& c = e->count;
        std::string row = "(" + dialect::Literal(e->token) + "," + Digits(c.w) + "," + Digits(c.v) +
                          ",1," + Digits(StopFlag(e->token)) + ")";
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

bool SubtractCounts(const TokenCounts& counts) {
    const std::string v = "v" + Digits(counts.Group()), w = "w" + Digits(counts.Group());
    ByChange changes;
    for (const TokenCounts::Entry& e : counts.Entries())
        changes[{e.count.v, e.count.w}].push_back(&e.token);
    // As one essay at a time would: a count above n loses n, one at 1..n becomes 0, others stay.
    auto lower = [](const std::string& column, int64_t n) {
        const std::string ns = Digits(n);
        return column + "=CASE WHEN " + column + ">" + ns + " THEN " + column + "-" + ns +
               " WHEN " + column + ">0 THEN 0 ELSE " + column + " END";
    };
    for (const auto& [change, tokens] : changes) {
        const std::string head = "UPDATE " + counts.Table() + " SET " + lower(v, change.first) +
                                 ", " + lower(w, change.second) + " WHERE Vocab IN (";
        if (!ForEachList(tokens, [&](const std::string& in) {
                return RunStoreSql(head + in + ")" + KindFilter(counts.Kind()));
            })) {
            return false;
        }
    }
    return true;
}

bool AddTrainedEssays(int g, int64_t essays) {
    if (essays == 0) return true;
    const std::string col = "g" + Digits(g);
    // The counts live in the one trainsize row: an update that finds none has counted nothing.
    return StoreStatement("Update trainsize set " + col + " = " + col + (essays > 0 ? "+" : "-") +
                              Digits(essays > 0 ? essays : -essays),
                          true) == StatementResult::Done;
}

// ---- the model for scoring ----

bool ReadModelRows(const std::string& select, std::size_t longest, int firstP, int groups,
                   const std::function<void(const std::string&, const double*)>& row) {
    WideTextColumns buffers(longest);
    if (!RunStoreSql(select)) return false;
    Timed timed(kQuery);
    std::array<double, 6> p{};
    for (;;) {
        const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
        if (rc == 100 || SQL_EndOfData(kDb, kStmt)) break;
        if (!SQL_Okay(rc)) return false;
        const std::string vocab = SQL_ResultColumnStr(kDb, kStmt, 1);
        for (int g = 1; g <= groups; ++g) p[g] = SQL_ResultColumnFloat(kDb, kStmt, firstP + g - 1);
        row(vocab, p.data());
        Ws().KeepResponsive();
    }
    // The driver may hold the whole result; it goes before the caller builds on the rows.
    SQL_CloseStatement(kDb, kStmt);
    return true;
}

// ---- write transactions ----

namespace {

void SetTempStore(const char* where) {
    if (CurrentEngine() != Engine::Sqlite || SQL_ErrorCount() != 0) return;
    RunStatement(kStmt, std::string("PRAGMA temp_store = ") + where);
    SQL_ErrorClearAll();
}

}  // namespace

WriteSession::WriteSession() {
    // While SQLite writes, the journal each statement keeps inside the transaction (so that a
    // failing multi-row insert takes back only itself) stays in memory instead of a scratch
    // file written page by page. A batch bounds it; the sorts of readers, which nothing
    // bounds, keep their scratch files. (It can only change outside a transaction.) Only
    // speed depends on it, so a refusal is let pass; records the caller has are left alone.
    SetTempStore("MEMORY");
    SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 0);
}

WriteSession::~WriteSession() {
    // Also resets the driver's idea of an open transaction after a failed commit, so that no
    // later statement can run in a transaction the database has already ended.
    SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 1);
    SetTempStore("DEFAULT");
}

namespace {

// The write counter as this transaction raised it, on a cluster node; -1 when not taken.
double gHeldWrites = -1;
bool gLostToCluster = false;

}  // namespace

bool TransactionLostToCluster() {
    return gLostToCluster;
}

bool BeginWrite(std::string& why, bool certify) {
    SQL_ErrorClearAll();
    gHeldWrites = -1;
    gLostToCluster = false;
    // Raising the model's write counter takes the write lock on SQLite at the start of the
    // transaction (as BEGIN IMMEDIATE would) and a row lock on a server, so a second writer
    // waits here before it has read anything; on a cluster, where each node locks only its own
    // copy, the changed row makes two such transactions conflict when they commit.
    const StatementResult lock =
        !certify && OnClusterNode() ? StatementResult::Done
                                     : StoreStatement(WriterLockSql(StoreHasWriteStamp()), true);
    if (lock != StatementResult::Done) {
        why = lock == StatementResult::NoRows ? kNoModelRowText : StoreFailure();
        RollbackWrite();
        return false;
    }
    if (certify && OnClusterNode() && QueryRow(WritesSql(), 1, &gHeldWrites) != 1) {
        why = StoreFailure();
        RollbackWrite();
        return false;
    }
    // The lock and the essay counts are the one trainsize row. Without it (or with more than
    // one) nothing can be counted right: the database is damaged, and the run says so.
    double rows = 0;
    if (QueryRow(kTrainsizeRowsSql, 1, &rows) < 0) {
        why = StoreFailure();
        RollbackWrite();
        return false;
    }
    if (rows != 1) {
        why = DamagedTrainsizeText(rows);
        RollbackWrite();
        return false;
    }
    return true;
}

bool CommitWrite(std::string& why) {
    Timed timed(kTransaction);
    ++StoreStats().count[kTransaction];
    if (gHeldWrites >= 0) {
        // Inside its own transaction a writer sees its own raised counter, whatever others
        // committed; any other value means the transaction it raised it in is gone.
        double writes = -1;
        const int found = QueryRow(WritesSql(), 1, &writes);
        const double held = gHeldWrites;
        gHeldWrites = -1;
        if (found != 1 || writes != held) {
            why = found < 0 ? StoreFailure()
                            : "the cluster aborted the transaction for another writer's commit";
            gLostToCluster = found == 1;
            RollbackWrite();
            return false;
        }
    }
    if (SQL_Okay(SQL_EndTransaction(kDb, kCommit))) return true;
    why = StoreFailure();
    RollbackWrite();
    return false;
}

void RollbackWrite() {
    Timed timed(kTransaction);
    ++StoreStats().count[kTransaction];
    SQL_EndTransaction(kDb, kRollback);
}

bool MarkCountsChanged(int32_t kind) {
    return RunStoreSql(CountsChangedSql(kind));
}

ConsistentReads::ConsistentReads() {
    // Nothing is written, so nobody waits for this reader: each engine gives the transaction one
    // snapshot of the committed tables (SQLite's from its first read, in WAL mode).
    SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 0);
    SQL_ErrorClearAll();
    const char* isolation = dialect::SnapshotIsolation();
    if (*isolation != '\0' && !RunStoreSql(isolation)) {
        failure_ = StoreFailure();
        SQL_EndTransaction(kDb, kRollback);
        SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 1);
        return;
    }
    held_ = true;
}

ConsistentReads::~ConsistentReads() {
    if (!held_) return;
    SQL_EndTransaction(kDb, kRollback);
    SQL_SetDatabaseAttribUInt(kDb, kAttrAutocommit, 1);
}

void ConsistentReads::TellNotHeld() const {
    Ws().MessageBox(
        "Database error: the tables could not be held for a consistent reading.\r\n" + failure_,
        kProgramName, Buttons::Ok, Icon::Error);
}

std::string StoreFailure() {
    DropLeadingWarnings();
    std::string text = SQL_ErrorText();
    return text.empty() ? "the database gave no reason" : text;
}

// ---- single statements ----

StoreCallStats& StoreStats() {
    static StoreCallStats stats;
    return stats;
}

StatementResult StoreStatement(const std::string& sql, bool change) {
    Ws().KeepResponsive();  // before the statement, whose result the caller may then fetch
    const Kind kind = KindOf(sql);
    Timed timed(kind);
    ++StoreStats().statements;
    ++StoreStats().count[kind];
    return change ? RunChange(kStmt, sql) : RunStatement(kStmt, sql);
}

bool RunStoreSql(const std::string& sql) {
    // An UPDATE that touches no row answers SQL_NO_DATA; that is not a failure.
    return Accepted(StoreStatement(sql));
}

std::string DamagedTrainsizeText(double rows) {
    return "the database is damaged: its trainsize table holds " +
           std::to_string(static_cast<int64_t>(rows)) +
           " rows instead of one, so no essay can be counted";
}

bool QueryTexts(const std::string& sql, size_t longest, std::vector<std::string>& texts) {
    texts.clear();
    return QueryEachText(sql, longest, [&](const std::string& text) { texts.push_back(text); });
}

bool QueryEachText(const std::string& sql, size_t longest,
                   const std::function<void(const std::string&)>& each) {
    WideTextColumns buffers(longest);
    if (!RunStoreSql(sql)) return false;
    Timed timed(kQuery);
    for (;;) {
        const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
        if (rc == 100 || SQL_EndOfData(kDb, kStmt)) return true;
        if (!SQL_Okay(rc)) return false;
        each(SQL_ResultColumnStr(kDb, kStmt, 1));
        Ws().KeepResponsive();
    }
}

int QueryRow(const std::string& sql, int count, double* values) {
    std::fill(values, values + count, 0.0);
    if (!RunStoreSql(sql)) return -1;
    Timed timed(kQuery);
    const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
    if (rc == 100 || (SQL_Okay(rc) && SQL_EndOfData(kDb, kStmt))) return 0;
    if (!SQL_Okay(rc)) return -1;
    for (int i = 0; i < count; ++i) values[i] = SQL_ResultColumnFloat(kDb, kStmt, i + 1);
    return 1;
}

// ---- calib rows of a training batch ----

namespace {

// Files whose rows one query reads: a batch's second of work, most often, and one statement
// well below the length limit for ordinary paths.
constexpr std::size_t kLookaheadFiles = 256;
constexpr std::size_t kLongestPath = 65535;
constexpr std::size_t kDigestLength = 64;

// IN lists of quoted paths.
template <typename Paths, typename Send>
bool ForEachPathList(const Paths& paths, Send send) {
    return ForEachLiteralList(
        paths, [](const std::string& path) { return "'" + QuotedPath(path) + "'"; }, send);
}

}  // namespace

CalibLookahead::CalibLookahead(const std::vector<std::string>& selected, int g)
    : selected_(selected), g_(g) {}

bool CalibLookahead::Load(std::size_t at) {
    rows_.clear();
    loadedFrom_ = at;
    loadedTo_ = std::min(selected_.size(), at + kLookaheadFiles);
    const std::vector<std::string> paths(selected_.begin() + static_cast<std::ptrdiff_t>(at),
                                         selected_.begin() + static_cast<std::ptrdiff_t>(loadedTo_));
    WideTextColumns buffers(kLongestPath);
    return ForEachPathList(paths, [&](const std::string& list) {
        if (!RunStoreSql(CalibRowsSql(g_, list))) return false;
        Timed timed(kQuery);
        for (;;) {
            const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
            if (rc == 100 || SQL_EndOfData(kDb, kStmt)) return true;
            if (!SQL_Okay(rc)) return false;
            // A file with two rows in the group counts as its first, as one query per file read it.
            auto [row, added] = rows_.try_emplace(SQL_ResultColumnStr(kDb, kStmt, 1));
            if (!added) continue;
            for (int i = 0; i < 3; ++i) row->second.flags[i] = SQL_ResultColumnFloat(kDb, kStmt, i + 2);
            row->second.digest = SQL_ResultColumnStr(kDb, kStmt, 5);
        }
    });
}

int CalibLookahead::Flags(std::size_t at, double flags[3]) {
    std::fill(flags, flags + 3, 0.0);
    if ((at < loadedFrom_ || at >= loadedTo_) && !Load(at)) {
        loadedTo_ = loadedFrom_;
        return -1;
    }
    const auto row = rows_.find(selected_[at]);
    if (row == rows_.end()) return 0;
    std::copy(row->second.flags, row->second.flags + 3, flags);
    return 1;
}

int CalibLookahead::DigestDiffers(std::size_t at, const std::string& digest) {
    double flags[3];
    const int row = Flags(at, flags);
    if (row < 0) return -1;
    if (row == 0) return 0;
    const std::string& kept = rows_.find(selected_[at])->second.digest;
    return !kept.empty() && kept != digest ? 1 : 0;
}

int FollowMovedRecord(const std::string& path, int g, const std::string& digest) {
    if (digest.empty()) return 0;
    const int first = g > 0 ? g : 1;
    const int last = g > 0 ? g : gProject.incats;
    for (int group = first; group <= last; ++group) {
        std::vector<std::string> paths;
        if (!QueryTexts(CalibPathsOfDigestSql(group, digest), kLongestPath, paths)) return -1;
        for (const std::string& old : paths) {
            // A record whose file is still there is another copy of the essay, counted on its
            // own.
            std::error_code ec;
            if (old == path || std::filesystem::exists(old, ec) || ec) continue;
            return RunStoreSql(CalibMoveSql(old, path)) ? 1 : -1;
        }
    }
    return 0;
}

int CalibLookahead::MovedRecord(std::size_t at, const std::string& digest, double flags[3]) {
    std::fill(flags, flags + 3, 0.0);
    const std::string& path = selected_[at];
    const int moved = FollowMovedRecord(path, g_, digest);
    if (moved <= 0) return moved;
    double row[4] = {};
    if (QueryRow(CalibRowSql(path), 4, row) < 0) return -1;
    std::copy(row, row + 3, flags);
    rows_[path] = Row{{row[0], row[1], row[2]}, digest};
    return 1;
}

bool RecordCounted(const std::vector<CalibRecord>& files, int g, int32_t kind) {
    std::vector<std::string> set;
    const std::string head = CalibInsertHeadSql(kind);
    std::string insert;
    for (const CalibRecord& f : files) {
        if (f.hasRow && kind != kWord) {
            set.push_back(f.path);
            continue;
        }
        if (f.hasRow) {
            // Words counted again after untraining: the row takes the new digest.
            if (!RunStoreSql(CalibSetSql(f.path, g, kind, f.digest))) return false;
            continue;
        }
        const std::string row = CalibInsertRowSql(f.path, g, kind, f.digest);
        if (!insert.empty() && head.size() + insert.size() + row.size() + 1 > kStatementBytes) {
            if (!RunStoreSql(head + insert)) return false;
            insert.clear();
        }
        if (!insert.empty()) insert += ',';
        insert += row;
    }
    if (!insert.empty() && !RunStoreSql(head + insert)) return false;
    return ForEachPathList(set, [&](const std::string& list) {
        return RunStoreSql(CalibSetManySql(g, kind, list));
    });
}

int DigestDiffers(const std::string& path, int g, const std::string& digest) {
    std::vector<std::string> kept;
    if (!QueryTexts(CalibDigestSql(path, g), kDigestLength, kept)) return -1;
    if (kept.empty() || kept[0].empty()) return 0;
    return kept[0] != digest ? 1 : 0;
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "project/store_sql.h"

#include <cstdio>
#include <random>

#include "text/number_text.h"
#include "text/tokenizer.h"

namespace tav {
namespace {

// The texts that name a token kind in the statements.
struct KindTexts {
    const char* addFilter;       // in the adding statements
    const char* subtractFilter;  // in the subtracting statements
    const char* flagColumn;      // in the insert's column list
    const char* column;          // the token tables' flag column
    const char* calibColumn;     // calib's flag column
};

// Any kind other than kPhrase and kArgument gets the first row, that of words, so an unknown value
// never reads past the table. The two filters of a row differ only in letter case, which SQL
// ignores in unquoted names.
const KindTexts& TextsOf(int32_t kind) {
    static const KindTexts kTexts[] = {
        {" AND IsWord=1", " AND isword=1", ",IsWord", "isword", "isinwords"},
        {" AND IsPhrase=1", " AND isphrase=1", ",IsPhrase", "isphrase", "isinphrases"},
        {" AND IsArg=1", " AND isarg=1", ",IsArg", "isarg", "isinargs"},
    };
    return kTexts[kind == kPhrase ? 1 : kind == kArgument ? 2 : 0];
}

const char* AddFilter(int32_t kind) {
    return TextsOf(kind).addFilter;
}
const char* SubtractFilter(int32_t kind) {
    return TextsOf(kind).subtractFilter;
}
const char* FlagColumn(int32_t kind) {
    return TextsOf(kind).flagColumn;
}
const char* KindColumnName(int32_t kind) {
    return TextsOf(kind).column;
}

std::string Digits(int64_t n) {
    return std::to_string(n);
}

// What makes a word frequent enough to build arguments.
constexpr char kFrequentWord[] = "isword=1  AND sum > 20";

}  // namespace

// Doubles each single quote, so that it's.txt becomes it''s.txt and does not end the literal
// early. The enclosing quotes are left to the caller. A backslash passes unchanged, which on
// MariaDB relies on the session's NO_BACKSLASH_ESCAPES.
std::string QuotedPath(const std::string& path) {
    std::string out;
    out.reserve(path.size() + 2);
    for (char c : path) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

std::string TrainsizeAddSql(int g) {
    const std::string col = "g" + Digits(g);
    return "Update trainsize set " + col + " = " + col + "+1";
}

// There is no floor at zero here, unlike in the token counts' statements, so each subtraction has
// to answer an earlier addition.
std::string TrainsizeSubtractSql(int g) {
    const std::string col = "g" + Digits(g);
    return "Update trainsize set " + col + " = " + col + "-1";
}

// `tokens` is a finished list of quoted literals without the parentheses. It needs at least one
// entry, as PostgreSQL and MariaDB refuse an empty IN list. Distinct gives a token once even if
// the table holds several rows for it.
std::string TokenLookupSql(const std::string& table, const std::string& tokens, int32_t kind,
                           bool adding) {
    return "SELECT Distinct Vocab FROM " + table + " WHERE Vocab in (" + tokens + ")" +
           (adding ? AddFilter(kind) : SubtractFilter(kind));
}

// Raises v by one for every token in the list, and w as well on the first pass. Over several
// passes a token's v thus grows with each pass that lists it, its w only once.
std::string AddPassSql(const std::string& table, int g, const std::string& found, int32_t kind,
                       bool firstPass) {
    const std::string v = "v" + Digits(g);
    const std::string w = "w" + Digits(g);
    // The blank after +1 is needed: either the comma or WHERE follows directly.
    std::string sql = "Update " + table + " set " + v + "= " + v + " +1 ";
    if (firstPass) sql += ", " + w + "= " + w + " +1 ";
    return sql + "WHERE Vocab IN (" + found + ")" + AddFilter(kind);
}

// Adds the whole count to v in one statement and leaves w alone, so w has to be raised elsewhere,
// as the first pass of AddPassSql does.
std::string AddRemainingSql(const std::string& table, int g, const std::string& tokens,
                            int32_t kind, int64_t count) {
    const std::string v = "v" + Digits(g);
    return "Update " + table + " set " + v + "= " + v + " +" + Digits(count) + " WHERE Vocab IN (" +
           tokens + ")" + AddFilter(kind);
}

// A new row starts with w at 1 and v at `count`, and the lone 1 after them sets the kind's flag.
// The other groups' counts and the other flags are not named and take the table's defaults. The
// token is not escaped, which rests on tokens never holding a single quote.
std::string InsertTokenSql(const std::string& table, int g, int32_t kind, const std::string& token,
                           int64_t count, int stop) {
    return "INSERT INTO " + table + " (Vocab,w" + Digits(g) + ",v" + Digits(g) + FlagColumn(kind) +
           ",IsStop) VALUES ('" + token + "',1," + SignedNumberText(static_cast<double>(count)) +
           ",1," + SignedNumberText(stop) + ")";
}

// The test for v above zero keeps a count from going negative. A token already at zero is not
// matched, so the statement may change no row without having failed. Only v falls;
// SubtractEssaySql does the same for w.
std::string SubtractPassSql(const std::string& table, int g, const std::string& found,
                            int32_t kind) {
    const std::string v = "v" + Digits(g);
    return "Update " + table + " set " + v + "= " + v + " -1 " + "WHERE Vocab IN (" + found +
           ") AND " + v + ">0 " + SubtractFilter(kind);
}

std::string SubtractEssaySql(const std::string& table, int g, const std::string& found,
                             int32_t kind) {
    const std::string w = "w" + Digits(g);
    return "Update " + table + " set " + w + "= " + w + " -1 " + "WHERE Vocab IN (" + found +
           ") AND " + w + ">0 " + SubtractFilter(kind);
}

// Takes off `count` but stops at zero: with a count of 3, a v of 5 becomes 2, while a v of 3 or 2
// becomes 0. Rows at zero are not matched at all.
std::string SubtractRemainingSql(const std::string& table, int g, const std::string& tokens,
                                 int32_t kind, int64_t count) {
    const std::string v = "v" + Digits(g);
    const std::string c = Digits(count);
    return "Update " + table + " set " + v + "= CASE WHEN " + v + ">" + c + " THEN " + v + " -" +
           c + " ELSE 0 END WHERE Vocab IN (" + tokens + ") AND " + v + ">0 " +
           SubtractFilter(kind);
}

const char* KindColumn(int32_t kind) {
    return KindColumnName(kind);
}

std::string KnownTokensSql(const std::string& table, const std::string& tokens, int32_t kind) {
    return "SELECT Vocab FROM " + table + " WHERE Vocab IN (" + tokens + ") AND " +
           KindColumn(kind) + "=1";
}

// Every token in the list gets the same two increments, so one statement can serve only tokens
// that share both v and w.
std::string AddToKnownSql(const std::string& table, int g, int64_t v, int64_t w,
                          const std::string& tokens, int32_t kind) {
    const std::string vg = "v" + Digits(g), wg = "w" + Digits(g);
    return "UPDATE " + table + " SET " + vg + "=" + vg + "+" + Digits(v) + ", " + wg + "=" + wg +
           "+" + Digits(w) + " WHERE Vocab IN (" + tokens + ") AND " + KindColumn(kind) + "=1";
}

std::string SubtractFromKnownSql(const std::string& table, int g, int64_t v, int64_t w,
                                 const std::string& tokens, int32_t kind) {
    // Lowers one column without passing zero: taking 6 from 10 leaves 4, from 4 leaves 0. A value
    // of zero or less stays as it is. The floor sits in the CASE and not in WHERE because v and w
    // fall in one statement, and one may be at zero while the other still has to drop.
    auto lower = [](const std::string& column, int64_t n) {
        const std::string ns = Digits(n);
        return column + "=CASE WHEN " + column + ">" + ns + " THEN " + column + "-" + ns +
               " WHEN " + column + ">0 THEN 0 ELSE " + column + " END";
    };
    // Each assignment reads only its own column, so the result does not depend on the order in
    // which an engine carries out the two.
    return "UPDATE " + table + " SET " + lower("v" + Digits(g), v) + ", " +
           lower("w" + Digits(g), w) + " WHERE Vocab IN (" + tokens + ") AND " + KindColumn(kind) +
           "=1";
}

std::string EmptyRowsDeleteSql(const std::string& table, const std::string& tokens, int32_t kind) {
    std::string sql =
        "DELETE FROM " + table + " WHERE Vocab IN (" + tokens + ") AND " + KindColumn(kind) + "=1";
    // All ten counts must be zero, so a token that still counts in another group keeps its row. A
    // NULL count also keeps the row, since it is not equal to zero.
    for (int g = 1; g <= 5; ++g) sql += " AND v" + Digits(g) + "=0 AND w" + Digits(g) + "=0";
    return sql;
}

// The sign becomes the operator: 3 gives +3 and -2 gives -2. Zero gives -0, which leaves the value
// as it was.
std::string TrainedEssaysSql(int g, int64_t essays) {
    const std::string col = "g" + Digits(g);
    return "Update trainsize set " + col + " = " + col + (essays > 0 ? "+" : "-") +
           Digits(essays > 0 ? essays : -essays);
}

const char* CalibColumn(int32_t kind) {
    return TextsOf(kind).calibColumn;
}

// For words this lists every file of the group trained on words. For phrases and arguments it
// lists those of them that still lack the kind, so a file never trained on words is not offered.
std::string TrainedSetSql(int g, int32_t kind) {
    std::string sql = "SELECT filen FROM calib where gr=" + Digits(g) + " AND isinwords = 1";
    if (kind == kPhrase) sql += " AND isinphrases=0";
    if (kind == kArgument) sql += " AND isinargs=0";
    return sql;
}

// A row comes back even when isinwords is 0, so a file that has no row can be told from one whose
// words are not trained.
std::string CalibFindSql(int g, const std::string& path) {
    return "select isinwords from calib where gr=" + Digits(g) + " AND filen='" + QuotedPath(path) +
           "'";
}

// Each path in `quotedPaths` must already have passed QuotedPath and stand in its own quotes, with
// commas between; only the parentheses are added here.
std::string CalibRowsSql(int g, const std::string& quotedPaths) {
    return "select filen, isinwords, isinphrases, isinargs, digest from calib where gr=" +
           Digits(g) + " AND filen IN (" + quotedPaths + ")";
}

// Head and rows have to be built for the same kind: words have four columns, the last being the
// digest, and the other kinds three. A mismatch makes the database refuse the statement.
std::string CalibInsertHeadSql(int32_t kind) {
    if (kind != kWord)
        return std::string("INSERT into calib (filen, gr, ") + CalibColumn(kind) + ") Values ";
    return "INSERT into calib (filen, gr, isinwords, digest) Values ";
}

// The digest is used for words only and ignored for the other kinds. Rows can follow one head when
// the caller puts commas between them.
std::string CalibInsertRowSql(const std::string& path, int g, int32_t kind,
                              const std::string& digest) {
    if (kind != kWord) return "('" + QuotedPath(path) + "'," + SignedNumberText(g) + ",1)";
    return "('" + QuotedPath(path) + "'," + SignedNumberText(g) + ",1,'" + QuotedPath(digest) +
           "')";
}

std::string CalibInsertSql(const std::string& path, int g, int32_t kind,
                           const std::string& digest) {
    return CalibInsertHeadSql(kind) + CalibInsertRowSql(path, g, kind, digest);
}

// Sets only the flag, also for words: a digest that has to be stored with it needs CalibSetSql,
// one file at a time.
std::string CalibSetManySql(int g, int32_t kind, const std::string& quotedPaths) {
    return std::string("Update calib set ") + CalibColumn(kind) + "=1 where gr=" + Digits(g) +
           " AND filen IN (" + quotedPaths + ")";
}

std::string CalibSetSql(const std::string& path, int g, int32_t kind, const std::string& digest) {
    // The digest is written only together with the words' flag, so marking phrases or arguments
    // keeps the one already stored.
    const std::string digestSet = kind == kWord ? ", digest='" + QuotedPath(digest) + "'" : "";
    return std::string("Update calib set ") + CalibColumn(kind) + "=1" + digestSet +
           " where gr=" + Digits(g) + " AND filen='" + QuotedPath(path) + "'";
}

std::string CalibDigestSql(const std::string& path, int g) {
    return "select digest from calib where gr=" + Digits(g) + " AND filen='" + QuotedPath(path) +
           "'";
}

// The condition is never true, so no row is read, yet the statement fails when the column does not
// exist. Its success alone is the answer.
std::string CalibDigestProbeSql() {
    return "select digest from calib where 1=0";
}

// The default is needed for tables that already have rows: a NOT NULL column can be added to them
// only if there is a value to fill in.
std::string CalibDigestColumnSql() {
    return "ALTER TABLE calib ADD COLUMN digest TEXT NOT NULL DEFAULT ''";
}

// Vocab leads because the lookups select by token first and by one flag after it. The index is not
// unique, so it cannot serve as the key that InsertTail's ON CONFLICT needs.
std::string TokenIndexSql(const std::string& table) {
    return "CREATE INDEX IF NOT EXISTS " + table + "_token ON " + table +
           " (Vocab, isword, isphrase, isarg)";
}

std::string OldTokenIndexDropSql(const std::string& table) {
    return "DROP INDEX IF EXISTS " + table + "_vocab";
}

// Works as CalibDigestProbeSql does: it reads nothing and fails if the table or one of the columns
// is absent.
std::string TableProbeSql(const std::string& table, const std::string& columns) {
    return "SELECT " + columns + " FROM " + table + " WHERE 1=0";
}

// `numbered` may be true only where the table has a rowid, as ordinary SQLite tables do; elsewhere
// the name is an error. Without it the order of the rows is up to the database.
std::string TableRowsSql(const std::string& table, bool numbered) {
    return "SELECT * FROM " + table + (numbered ? " ORDER BY rowid" : "");
}

std::string EmptyTableSql(const std::string& table) {
    return "DELETE FROM " + table;
}

std::string DropTableSql(const std::string& table) {
    return "DROP TABLE " + table;
}

// Only columns and rows are copied. Indexes and keys do not come along and have to be made again,
// for example with TokenIndexSql.
std::string CopyTableSql(const std::string& copy, const std::string& table) {
    return "CREATE TABLE " + copy + " AS SELECT * FROM " + table;
}

// This is SQLite's own statement. It fails inside an open transaction, and also when the target
// file exists and is not empty.
std::string BackupSql(const std::string& copy) {
    return "VACUUM INTO '" + QuotedPath(copy) + "'";
}

std::string InsertRowsHeadSql(const std::string& table, const std::string& columns) {
    return "INSERT INTO " + table + " (" + columns + ") VALUES ";
}

std::string EraseKindSql(const std::string& table, int32_t kind) {
    return "DELETE FROM " + table + " where " + KindColumnName(kind) + "=1";
}

// Belongs with EraseKindSql for the same kind: if the tokens went but the flags stayed,
// TrainedSetSql would pass over the files when phrases or arguments are trained again.
std::string CalibKindClearSql(int32_t kind) {
    return std::string("UPDATE calib set ") + CalibColumn(kind) + "=0";
}

std::string TrainsizeZeroSql() {
    return "update trainsize set g1=0, g2=0, g3=0, g4=0, g5=0";
}

// Deletes tokens whose count per thousand essays is below `rare`. With 400 essays and a limit of
// 5, a token counted once comes to less than 5 and goes, while one counted twice reaches 5 and
// stays. `essays` must not be zero: SQLite then gets NULL and deletes nothing, and PostgreSQL
// fails the statement.
std::string PurgeSql(const std::string& table, double essays, double rare, int32_t kind) {
    // The stem statement has always carried a blank after "<"; the database ignores it.
    const std::string less = table == kStemmedTable ? "< " : "<";
    return "DELETE FROM " + table + " where 1000*(v1+v2+v3+v4+v5)/" + SignedNumberText(essays) +
           less + SignedNumberText(rare) + SubtractFilter(kind);
}

std::string TrainsizeAllSql() {
    return "Select * from trainsize";
}

std::string TrainsizeCountsSql() {
    return "SELECT g1, g2, g3, g4, g5 FROM trainsize";
}

std::string CalibFilesSql() {
    return "SELECT gr, filen FROM calib";
}

// Ordered by the word itself, so that the same two words always make the same argument text,
// whatever plan the database picks. Every argument is built by this query, so stored
// arguments keep matching.
std::string ArgumentQuery(const std::vector<std::string>& keptWords, std::string_view table) {
    // The table's name goes into the text unquoted, so only the two token tables are let through;
    // any other name yields an empty query.
    if (table != "run1" && table != "stem") return {};
    // A zero byte ends the statement text at the driver, failing the whole lookup; a word that
    // holds one is never stored, so leaving it out changes no match.
    std::vector<std::string> words;
    words.reserve(keptWords.size());
    for (const std::string& w : keptWords) {
        if (w.find('\0') == std::string::npos) words.push_back(w);
    }
    // With no word left the list would be empty, so the caller gets an empty text and has nothing
    // to run.
    if (words.empty()) return {};
    std::string sql = "SELECT Vocab FROM ";
    sql += table;
    sql += " WHERE Vocab in (";
    sql += TokenList(words);
    sql += ") AND ";
    // The limit is strict: a word with a sum of 20 is left out, one with 21 is taken.
    sql += kFrequentWord;
    sql += " ORDER BY Vocab";
    return sql;
}

// Shares its condition with ArgumentQuery, so the two agree on which words count as frequent. The
// order is left open.
std::string FrequentWordsQuery(std::string_view table) {
    return "SELECT Vocab FROM " + std::string(table) + " WHERE " + kFrequentWord;
}

// On an empty table max() still answers one row, holding NULL.
std::string LongestTokenSql(const std::string& table) {
    return "select max(length(Vocab)) from " + table;
}

// `from` must offer a rowid besides the named columns: it settles ties, so tokens of equal entropy
// come in the order of their row numbers.
std::string TopTokensSql(const std::string& from, int32_t kind) {
    return "select Vocab, v1,v2,v3,v4, v5, p1, p2, p3, p4, p5, entropy from " + from + " where (" +
           KindColumnName(kind) + "=1) AND (entropy>0) ORDER BY entropy DESC, rowid";
}

// count(p1) passes over rows whose p1 is NULL, whereas the count(*) in ScoringRowsSizeSql takes
// every matching row.
std::string ScorerCountSql(const std::string& table, const std::string& condition) {
    return "select count(p1) from " + table + " WHERE " + condition;
}

// When nothing matches, the count is 0 but the longest and the total length are NULL.
std::string ScoringRowsSizeSql(const std::string& table, const std::string& condition) {
    return "select max(length(Vocab)), count(*), sum(length(Vocab)) from " + table + " WHERE " +
           condition;
}

// The columns follow `groups`: 3 gives vocab, p1, p2, p3. The reader has to expect the same
// number.
std::string SnapshotRowsSql(const std::string& from, int32_t groups, const std::string& where) {
    std::string select = "select vocab";
    for (int32_t g = 1; g <= groups; ++g) select += ", p" + std::to_string(g);
    return select + " from " + from + " where " + where;
}

// A NULL in a concatenation makes the whole text NULL. The LEFT JOIN gives NULLs when the table
// and kind have no probstamp row, so COALESCE puts a dash in their place and the model's part of
// the text survives.
std::string ModelVersionTextSql(const std::string& table, int32_t kind) {
    const std::string k = std::to_string(kind);
    return "SELECT 'counts ' || m.counts" + k + " || ' ' || m.stamp" +
           " || ', stamp ' || COALESCE(s.counts, '-') || ' ' || "
           "COALESCE(s.inputs, '-') FROM model m LEFT JOIN probstamp s ON s.tbl = '" +
           table + "' AND s.kind = " + k;
}

std::string TextRulesTableSql() {
    return "CREATE TABLE textrules (rules VARCHAR(16), language VARCHAR(64), encoding VARCHAR(64))";
}

// The three values go in as they are, so none of them may hold a single quote.
std::string TextRulesInsertSql(const std::string& rules, const std::string& language,
                               const std::string& encoding) {
    return "INSERT INTO textrules (rules, language, encoding) VALUES ('" + rules + "', '" +
           language + "', '" + encoding + "')";
}

std::string TextRulesSql() {
    return "SELECT rules, language, encoding FROM textrules";
}

std::string ModelRowsSql(const std::string& from, const std::string& where) {
    return "select vocab, sum, p1,p2,p3,p4,p5 from " + from + " where " + where;
}

// Unlike `tokens` elsewhere, `inList` brings its own parentheses. The result has no WHERE, so it
// fits the functions here that take a condition and add that word themselves.
std::string TokensInWhereSql(const std::string& inList, const std::string& condition) {
    return "Vocab IN " + inList + " AND " + condition;
}

// Starts with a blank because it is appended to a finished query. Vocab as the second key gives
// tokens of equal entropy a fixed order.
std::string MostInformativeFirstSql() {
    return " ORDER BY ENTROPY DESC, Vocab";
}

// Begins with AND, so a condition must stand before it. A token exactly at the limit is left out.
std::string EntropyAboveSql(double lowinfo) {
    return " AND entropy > " + SignedNumberText(lowinfo);
}

std::string TrainedFileCountSql(int g) {
    return "select count(filen) from calib where gr=" + SignedNumberText(g) + " AND isinwords=1";
}

// Uses the same condition as TrainedFileCountSql, so within one snapshot the count and the number
// of rows agree, provided no filen is NULL.
std::string TrainedFilesSql(int g) {
    return "select filen, isinwords, isinphrases, isinargs from calib where gr=" +
           SignedNumberText(g) + " AND isinwords=1";
}

std::string CalibPathsSql() {
    return "select filen from calib";
}

// Each maximum is 1 as soon as one file has that flag set. An empty calib gives one row of NULLs,
// not zeros.
std::string CalibKindsSql() {
    return "select max(isinwords), max(isinphrases), max(isinargs) from calib";
}

std::string CalibTrainedSql() {
    return "select filen, gr from calib where isinwords=1 order by gr";
}

// No group is named, so the path changes in every group that lists the file.
std::string CalibMoveSql(const std::string& from, const std::string& to) {
    return "Update calib set filen='" + QuotedPath(to) + "' where filen='" + QuotedPath(from) + "'";
}

// Files with the same digest may exist under several paths, so more than one row can come back.
std::string CalibPathsOfDigestSql(int g, const std::string& digest) {
    return "select filen from calib where gr=" + Digits(g) + " AND digest='" + QuotedPath(digest) +
           "'";
}

// A file listed under several groups gives one row for each; the last column tells them apart.
std::string CalibRowSql(const std::string& path) {
    return "select isinwords, isinphrases, isinargs, gr from calib WHERE filen='" +
           QuotedPath(path) + "'";
}

// Only this kind's flag is cleared. The row, its digest and its other flags stay, whereas
// CalibDeleteSql removes the row.
std::string CalibClearSql(const std::string& path, int g, int32_t kind) {
    return std::string("Update calib set ") + CalibColumn(kind) + "=0 where gr=" + Digits(g) +
           " AND filen='" + QuotedPath(path) + "'";
}

std::string TrainedKindsSql() {
    return "select max(isinwords), max(isinphrases), max(isinargs) from calib";
}

std::string TrainedDigestsSql() {
    return "select digest from calib where isinwords<>0";
}

std::string CalibDigestRowSql(const std::string& path, int g) {
    return "select isinwords, isinphrases, isinargs from calib where gr=" + Digits(g) +
           " AND filen='" + QuotedPath(path) + "'";
}

// `flags` holds the words', phrases' and arguments' flags in that order, as CalibDigestRowSql
// reads them. The 3 in the parameter is not checked by the compiler, so a shorter array would be
// read past its end.
std::string CalibRestoreSql(const std::string& path, int g, const int flags[3],
                            const std::string& digest) {
    return "Update calib set isinwords=" + Digits(flags[0]) + ", isinphrases=" + Digits(flags[1]) +
           ", isinargs=" + Digits(flags[2]) + ", digest='" + QuotedPath(digest) +
           "' where gr=" + Digits(g) + " AND filen='" + QuotedPath(path) + "'";
}

std::string CalibDeleteSql(const std::string& path, int g) {
    return "delete from calib where gr=" + Digits(g) + " AND filen='" + QuotedPath(path) + "'";
}

// The update locks out other writers until the transaction ends, so it has to come before the
// changes it guards. The new number is also what CountsChangedSql copies, in the same transaction.
std::string WriterLockSql(bool stamp) {
    if (!stamp) return "UPDATE model SET writes = writes + 1";
    std::random_device random;
    // Two numbers of eight hexadecimal digits and the closing zero: 8 + 8 + 1 = 17.
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", random(), random());
    return std::string("UPDATE model SET writes = writes + 1, stamp = '") + text + "'";
}

std::string ClusterWriterLockSql() {
    std::random_device random;
    // The step lies between 1 and 1073741824. Galera nodes do not share row locks while a
    // transaction runs, so two of them may start from the same number: from 100, steps of one
    // would bring both to 101, while random steps very rarely meet.
    const unsigned step = 1 + random() % (1u << 30);
    return "UPDATE model SET writes = writes + " + std::to_string(step);
}

std::string ModelStampProbeSql() {
    return "SELECT stamp FROM model WHERE 1=0";
}

std::string ModelStampColumnSql() {
    return "ALTER TABLE model ADD COLUMN stamp TEXT NOT NULL DEFAULT ''";
}

// Run after the writer lock has raised `writes`. If that went from 41 to 42, a change to one kind
// sets `counts` and that kind's own column to 42 and leaves the other two. A kind outside the
// range marks all three as changed.
std::string CountsChangedSql(int32_t kind) {
    if (kind >= kWord && kind <= kArgument)
        return "UPDATE model SET counts = writes, counts" + Digits(kind) + " = writes";
    return "UPDATE model SET counts = writes, counts1 = writes, counts2 = writes, counts3 = writes";
}

std::string ModelProbeSql() {
    return "SELECT writes, counts, counts1, counts2, counts3 FROM model WHERE 1=0";
}

std::string WritesSql() {
    return "SELECT writes FROM model";
}

std::string KindSizeSql(const std::string& table, int32_t kind) {
    // length() of a text counts characters; the tokens are bytes.
    return "SELECT count(*), max(length(CAST(Vocab AS BLOB))) FROM " + table + " WHERE " +
           KindColumnName(kind) + "=1";
}

std::string KindTokensSql(const std::string& table, int32_t kind) {
    return "SELECT Vocab FROM " + table + " WHERE " + KindColumnName(kind) + "=1";
}

std::string CountsVersionSql() {
    return "SELECT counts FROM model";
}

// Gives a row only while the stamp's inputs match and its counts version equals the kind's present
// one. A stamp made at 42 stops matching once CountsChangedSql sets the kind to 43, without anyone
// deleting it.
std::string StampCurrentSql(const std::string& table, int32_t kind, const std::string& inputs) {
    return "SELECT probstamp.vocabulary FROM probstamp, model WHERE probstamp.tbl='" + table +
           "' AND probstamp.kind=" + Digits(kind) + " AND probstamp.inputs='" + inputs +
           "' AND probstamp.counts = model.counts" + Digits(kind);
}

std::string StampClearSql(const std::string& table, int32_t kind) {
    return "DELETE FROM probstamp WHERE tbl='" + table + "' AND kind=" + Digits(kind);
}

// A plain insert that replaces nothing, so StampClearSql for the same table and kind goes first.
// `countsVersion` must be the one that held when the counts were read: a later number would let
// StampCurrentSql pass outdated figures as current.
std::string StampWriteSql(const std::string& table, int32_t kind, const std::string& inputs,
                          double vocabulary, int64_t countsVersion) {
    return "INSERT INTO probstamp (tbl, kind, counts, inputs, vocabulary) VALUES ('" + table +
           "', " + Digits(kind) + ", " + std::to_string(countsVersion) + ", '" + inputs + "', " +
           SignedNumberText(vocabulary) + ")";
}

std::string KindCountsVersionSql(int32_t kind) {
    return "SELECT counts" + Digits(kind) + " FROM model";
}

std::string TrainsizeRowCountSql() {
    return "SELECT count(*) FROM trainsize";
}

std::string TrainsizeRowSql() {
    return "select g1, g2, g3, g4, g5  from trainsize";
}

// The flag is 1 in every row selected, so its count is the number of tokens. With no tokens the
// sum is NULL and the count 0.
std::string KindTotalsSql(const std::string& table, int32_t kind) {
    const std::string col = KindColumnName(kind);
    return "select sum(v1+v2+v3+v4+v5), count(" + col + ") from " + table + " where " + col + "=1";
}

// Tokens with nothing in the group are left out of both figures: counts of 3, 0 and 4 give a sum
// of 7 and 2 tokens.
std::string KindGroupTotalsSql(const std::string& table, int32_t kind, int g) {
    const std::string v = "v" + Digits(g);
    return "select sum(" + v + "), count(" + v + ") FROM " + table + " where " +
           KindColumnName(kind) + "=1 and " + v + " > 0";
}

std::string EssayTotalSql() {
    return "Select sum(g1+g2+g3+g4+g5) from trainsize";
}

// Measures as PurgeSql does, so with the same arguments it tells beforehand how many rows that
// statement would delete. `essays` must not be zero here either.
std::string RareCountSql(const std::string& table, int32_t kind, double essays, double rare) {
    return "select count(vocab) FROM " + table + " where 1000*(v1+v2+v3+v4+v5)/" +
           SignedNumberText(essays) + "<" + SignedNumberText(rare) + " and " +
           KindColumnName(kind) + "=1";
}

// At or above the limit, so a token is never both rare and common when the two limits are equal.
// No kind is asked for: words, phrases and arguments count together.
std::string CommonCountSql(const std::string& table, double essays, double common) {
    return "select count(vocab) FROM " + table + " where 1000*(v1+v2+v3+v4+v5)/" +
           SignedNumberText(essays) + ">=" + SignedNumberText(common);
}

std::string StopWordCountSql() {
    return "select count(vocab) FROM run1 where isstop=1";
}

}  // namespace tav

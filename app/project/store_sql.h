// SPDX-License-Identifier: Apache-2.0
// The SQL texts the program sends that every engine takes alike (the ones that differ are in
// store_dialect.h): the token store's counts, calib, the model version and stamps, statistics,
// scoring's selects, maintenance and whole tables, each built in exactly one place. Values go
// in as literals; tokens never hold a single quote, file paths may and go through QuotedPath.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/store_sql.h"
#include "text/store_numbers.h"

namespace tav {

inline constexpr char kUnstemmedTable[] = "run1";
inline constexpr char kStemmedTable[] = "stem";

// A path as the body of an SQL text literal: every single quote doubled.
std::string QuotedPath(const std::string& path);

// ---- count updates (tokens is a token list: 'a','b') ----
std::string TrainsizeAddSql(int g);
std::string TrainsizeSubtractSql(int g);
// adding: the filter is " AND IsWord=1" etc.; subtracting: " AND isword=1" etc.
std::string TokenLookupSql(const std::string& table, const std::string& tokens, int32_t kind,
                           bool adding);
std::string AddPassSql(const std::string& table, int g, const std::string& found, int32_t kind,
                       bool firstPass);
// Occurrences still pending after the last pass, all of them `count` times in the essay.
std::string AddRemainingSql(const std::string& table, int g, const std::string& tokens,
                            int32_t kind, int64_t count);
std::string InsertTokenSql(const std::string& table, int g, int32_t kind, const std::string& token,
                           int64_t count, int stop);
std::string SubtractPassSql(const std::string& table, int g, const std::string& found,
                            int32_t kind);
std::string SubtractEssaySql(const std::string& table, int g, const std::string& found,
                             int32_t kind);
std::string SubtractRemainingSql(const std::string& table, int g, const std::string& tokens,
                                 int32_t kind, int64_t count);

// ---- a batch's counts (TokenCounts; tokens is an IN list of token literals) ----
// The token tables' flag column of a kind: isword, isphrase, isarg.
const char* KindColumn(int32_t kind);
// Which of the tokens the table holds for the kind.
std::string KnownTokensSql(const std::string& table, const std::string& tokens, int32_t kind);
// Adds v and w to group g's counts of the known tokens.
std::string AddToKnownSql(const std::string& table, int g, int64_t v, int64_t w,
                          const std::string& tokens, int32_t kind);
// Takes v and w off group g's counts of the known tokens as one essay at a time would: a count
// above n loses n, one at 1..n becomes 0, others stay.
std::string SubtractFromKnownSql(const std::string& table, int g, int64_t v, int64_t w,
                                 const std::string& tokens, int32_t kind);
// Deletes the rows of the listed tokens of the kind whose counts are all 0.
std::string EmptyRowsDeleteSql(const std::string& table, const std::string& tokens, int32_t kind);
// Moves trainsize's essay count of group g by `essays` (negative to lower it; never 0).
std::string TrainedEssaysSql(int g, int64_t essays);

// ---- calib ----
const char* CalibColumn(int32_t kind);  // isinwords, isinphrases, isinargs
std::string TrainedSetSql(int g, int32_t kind);
std::string CalibFindSql(int g, const std::string& path);
// The digest of the essay's bytes goes with the record when its words are counted; phrases and
// arguments are counted from the same essay and leave it as it is.
std::string CalibInsertSql(const std::string& path, int g, int32_t kind, const std::string& digest);
// The same for many files: a head and one row of values per file.
std::string CalibInsertHeadSql(int32_t kind);
std::string CalibInsertRowSql(const std::string& path, int g, int32_t kind,
                              const std::string& digest);
// Many files' rows at once (quotedPaths: 'a','b' with each path through QuotedPath): path, the
// three flags and the digest.
std::string CalibRowsSql(int g, const std::string& quotedPaths);
// The kind's flag set for many files whose row is there (phrases and arguments, whose digest
// stays as the words left it).
std::string CalibSetManySql(int g, int32_t kind, const std::string& quotedPaths);
std::string CalibSetSql(const std::string& path, int g, int32_t kind, const std::string& digest);
std::string CalibDigestSql(const std::string& path, int g);
// Databases made before calib held digests get the column when they are opened.
std::string CalibDigestProbeSql();
std::string CalibDigestColumnSql();
// The index of a token table (run1 or stem) on the token and its kinds, made when missing, and
// the index on the token alone that databases made before it had, which it replaces.
std::string TokenIndexSql(const std::string& table);
std::string OldTokenIndexDropSql(const std::string& table);
std::string CalibRowSql(const std::string& path);
std::string CalibClearSql(const std::string& path, int g, int32_t kind);
// Whether any file is trained for words, phrases and arguments (three columns, 0 or 1).
std::string TrainedKindsSql();
// The digests of the files trained for words (those trained before digests were kept give '').
std::string TrainedDigestsSql();
// A file's whole calib row: flags and digest (for putting it back as it was).
std::string CalibDigestRowSql(const std::string& path, int g);
std::string CalibRestoreSql(const std::string& path, int g, const int flags[3],
                            const std::string& digest);
std::string CalibDeleteSql(const std::string& path, int g);
// Group g's trained files (their words counted): how many, and their paths with the three flags.
std::string TrainedFileCountSql(int g);
std::string TrainedFilesSql(int g);
// Every trained file's path, and the move of one record to another path (a moved project).
std::string CalibPathsSql();
// The essays whose words are trained, with their groups, in group order.
std::string CalibTrainedSql();
// Whether any essay has its words, word pairs, arguments trained (1 or 0 each; a NULL row when
// calib is empty).
std::string CalibKindsSql();
std::string CalibMoveSql(const std::string& from, const std::string& to);
// The paths of the group's records of an essay with this digest.
std::string CalibPathsOfDigestSql(int g, const std::string& digest);

// ---- the model version and the probability stamps ----
// The first statement of every write transaction: raises the write counter of the one model row,
// a real change that every writer makes, so writers queue on it (SQLite, one server) or conflict
// at commit (a cluster, which certifies changed rows only). With `stamp`, it also writes a
// random stamp into the row, so that no other state of the database (a copy of another one, an
// older copy put back) can show the same model version as this one.
std::string WriterLockSql(bool stamp = false);
// The same on a cluster node, raising the counter by a random step: the value a writer raised
// is then its own, and seeing it again before the commit shows the transaction still stands
// (two writers that both raise it by one from the same value would see the same number, the
// survivor's, after the cluster aborted one of them).
std::string ClusterWriterLockSql();
// Whether the model row has its write stamp, and the statement that gives it one.
std::string ModelStampProbeSql();
std::string ModelStampColumnSql();
// The rows of trainsize, counted inside a write transaction: exactly one holds the essay counts.
std::string TrainsizeRowCountSql();
// Makes the raised write counter the counts version: sent by every transaction that changes
// counts (training, untraining, purging, erasing). kind 1..3: only that kind's counts changed
// (a training batch); any other value: every kind's.
std::string CountsChangedSql(int32_t kind = 0);
std::string ModelProbeSql();
// The write counter, read inside a write transaction after the lock.
std::string WritesSql();
std::string CountsVersionSql();
// The vocabulary stamped with the table and kind's probabilities, when they were computed with
// `inputs` (a digest) for the current counts version; no row when not.
std::string StampCurrentSql(const std::string& table, int32_t kind, const std::string& inputs);
std::string StampClearSql(const std::string& table, int32_t kind);
// The stamp of probabilities just recomputed from the counts of `countsVersion`: the version
// read with the sums, in the same snapshot. (Read again as the stamp is written, it could be a
// version committed since on a cluster node, where a recomputation takes no writer lock.)
std::string StampWriteSql(const std::string& table, int32_t kind, const std::string& inputs,
                          double vocabulary, int64_t countsVersion);
// The counts version of one kind.
std::string KindCountsVersionSql(int32_t kind);

// ---- a training run's filter of known tokens (SQLite) ----
// The number of the kind's tokens in the table and the longest in bytes; then the tokens.
std::string KindSizeSql(const std::string& table, int32_t kind);
std::string KindTokensSql(const std::string& table, int32_t kind);

// ---- whole tables (maintenance, backup, carrying a project's tables) ----
// A query that returns no row but fails when the table (or one of the columns) is missing.
std::string TableProbeSql(const std::string& table, const std::string& columns = "1");
// Every row of a table, in row-number order when `numbered`.
std::string TableRowsSql(const std::string& table, bool numbered);
std::string EmptyTableSql(const std::string& table);
std::string DropTableSql(const std::string& table);
std::string CopyTableSql(const std::string& copy, const std::string& table);
// A SQLite database copied whole into the file `copy`.
std::string BackupSql(const std::string& copy);
// The head of a multi-row insert of carried rows: the rows' value lists follow.
std::string InsertRowsHeadSql(const std::string& table, const std::string& columns);
// The tokens of a kind taken out of a token table (run1 or stem), and calib's flag of it.
std::string EraseKindSql(const std::string& table, int32_t kind);
std::string CalibKindClearSql(int32_t kind);
// Every essay count back to 0.
std::string TrainsizeZeroSql();
// The tokens of the kind whose frequency per thousand essays is below `rare`.
std::string PurgeSql(const std::string& table, double essays, double rare, int32_t kind);
// trainsize's whole row; its five counts; calib's groups and paths.
std::string TrainsizeAllSql();
std::string TrainsizeCountsSql();
std::string CalibFilesSql();

// ---- arguments ----
// The longest token of a table in the length function's units.
std::string LongestTokenSql(const std::string& table);
// The lookup sent for the kept words (words holding a zero byte left out); empty when no word
// is left or the table is not one of the two token tables.
std::string ArgumentQuery(const std::vector<std::string>& keptWords, std::string_view table);

// The frequent words of a table, for holding them in memory: "SELECT Vocab FROM " + table +
// " WHERE " followed by the same test the lookup applies.
std::string FrequentWordsQuery(std::string_view table);

// ---- the project's shared text rules (names checked by the caller) ----
std::string TextRulesTableSql();
std::string TextRulesInsertSql(const std::string& rules, const std::string& language,
                               const std::string& encoding);
std::string TextRulesSql();

// ---- scoring ----
// The kind's tokens of the unstemmed model (the table, or the FROM text that computes it) with
// their counts, probabilities and information gain, the most informative first. Tokens of equal
// gain stay in the order they were first trained (SQLite's rowid, a server table's rowid
// column), as SQLite lists them.
std::string TopTokensSql(const std::string& from, int32_t kind);
// How many of the table's tokens meet the condition (the Bernoulli scorer's cache size).
std::string ScorerCountSql(const std::string& table, const std::string& condition);
// The longest token, the number of tokens and their whole length where the condition holds.
std::string ScoringRowsSizeSql(const std::string& table, const std::string& condition);
// The snapshot's select: vocab and p1..p<groups> of the model where the condition holds.
std::string SnapshotRowsSql(const std::string& from, int32_t groups, const std::string& where);
// The counts version of the kind, the write stamp and the table's probability stamp, as one
// text (a reading snapshot's key).
std::string ModelVersionTextSql(const std::string& table, int32_t kind);
// The scorers' rows of a model (the table, or the FROM text that computes it): vocab, sum and
// p1..p5 where `where` holds.
std::string ModelRowsSql(const std::string& from, const std::string& where);
// The tokens of an IN list ("('a','b')") that meet the condition, and the order of the
// explanation's rows: the most informative first.
std::string TokensInWhereSql(const std::string& inList, const std::string& condition);
std::string MostInformativeFirstSql();
// The low-information cut of the scorers' conditions: " AND entropy > " and the threshold.
std::string EntropyAboveSql(double lowinfo);

// ---- statistics ----
std::string TrainsizeRowSql();
std::string KindTotalsSql(const std::string& table, int32_t kind);
std::string KindGroupTotalsSql(const std::string& table, int32_t kind, int g);
std::string EssayTotalSql();
std::string RareCountSql(const std::string& table, int32_t kind, double essays, double rare);
std::string CommonCountSql(const std::string& table, double essays, double common);
std::string StopWordCountSql();

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "training/assignment.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "project/write_log.h"
#include "sources/essay_source.h"
#include "text/text_folding.h"
#include "text/tokenizer.h"
#include "training/argument_counts.h"
#include "training/assignment_journal.h"
#include "training/essay_digest.h"
#include "training/essay_file.h"
#include "training/frequent_words.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_counts.h"
#include "training/token_store.h"
#include "training/training_run.h"
#include "training/write_retry.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = 400000;

// The place in the training folder: the source itself when it lies there, else its name or the
// first free variant of it, a file of the same bytes counting as free (it is the copy).
std::string TargetPath(const std::string& folder, const std::string& source,
                       const std::string& bytes, bool& copyNeeded) {
    std::error_code ec;
    const fs::path from(source);
    copyNeeded = true;
    if (fs::equivalent(from.parent_path(), fs::path(folder), ec) && !ec) {
        copyNeeded = false;
        return folder + from.filename().string();
    }
    const std::string stem = from.stem().string(), ext = from.extension().string();
    for (int n = 1;; ++n) {
        const std::string name =
            n == 1 ? from.filename().string() : stem + "-" + std::to_string(n) + ext;
        const std::string candidate = folder + name;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
        std::string there;
        if (ReadEssayFile(candidate, there) && there == bytes) {
            copyNeeded = false;
            return candidate;
        }
    }
}

// Puts the essay into the training folder; false with the reason when it cannot.
bool PlaceFile(const std::string& source, const std::string& target, bool move, std::string& why) {
    std::error_code ec;
    if (move) {
        if (fs::exists(fs::symlink_status(target, ec))) {
            why = target + " exists";
            return false;
        }
        fs::rename(source, target, ec);
        if (!ec) return true;
        ec.clear();
    }
    // copy_options::none refuses an existing target: a file that appeared meanwhile stays.
    if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
        why = "cannot copy to " + target + ": " + ec.message();
        return false;
    }
    if (move && !fs::remove(source, ec)) {
        fs::remove(target, ec);
        why = "cannot move " + source + ": " + ec.message();
        return false;
    }
    return true;
}

void TakeBackFile(const std::string& source, const std::string& target, bool moved) {
    std::error_code ec;
    if (moved) {
        fs::rename(target, source, ec);
        if (!ec) return;
        if (fs::copy_file(target, source, fs::copy_options::none, ec)) fs::remove(target, ec);
    } else {
        fs::remove(target, ec);
    }
}

// Counts one table's tokens of a kind into it, noting each row and whether it was new.
bool StoreAndNote(const TokenCounts& counts, Assignment& a) {
    if (counts.Empty()) return true;
    std::vector<char> known;
    if (!KnownTokens(counts, {}, known)) return false;
    AssignedRows noted{counts.Table(), counts.Kind(), {}};
    for (std::size_t i = 0; i < counts.Distinct(); ++i) {
        const TokenCounts::Entry& e = counts.Entries()[i];
        noted.rows.push_back({e.token, e.count.v, e.count.w, known[i] == 0});
    }
    a.counts.push_back(std::move(noted));
    return AddCounts(counts);
}

// The table's frequent words as a run of arguments finds them after it has brought the words'
// frequencies up to date: computed from the counts as they stand in the batch (the essay's own
// words among them) by the recomputation's own expressions, but not stored, so that the batch
// changes no probability and its undo has none to put back.
bool FrequentWordsAsRecomputed(const std::string& table, FrequentWords& frequent) {
    const int32_t saved = gScoringOptions.Stemmed;
    gScoringOptions.Stemmed = table == kStemmedTable ? 1 : 2;
    bool ok = false;
    {
        ModelReading reading;
        ok = reading.Check({kWord}) && LoadFrequentWords(table, frequent);
    }
    gScoringOptions.Stemmed = saved;
    return ok;
}

bool CountKind(const std::string& text, int32_t g, int32_t kind, Assignment& a) {
    for (const char* table : {kUnstemmedTable, kStemmedTable}) {
        if (kind != kArgument) {
            TokenCounts counts(table, kind, g);
            counts.AddEssay(PendingTokens(text, kind, table));
            if (!StoreAndNote(counts, a)) return false;
            continue;
        }
        FrequentWords frequent;
        if (!FrequentWordsAsRecomputed(table, frequent)) return false;
        ArgumentCounts pairs(frequent, table, g);
        const bool stemmed = std::string(table) == kStemmedTable;
        if (!pairs.AddEssay(KeptWords(text, stemmed, gProject.text),
                            std::numeric_limits<std::size_t>::max(), [] { return true; }) ||
            !pairs.Drain(kChunk, [&](const TokenCounts& part) { return StoreAndNote(part, a); })) {
            return false;
        }
    }
    return true;
}

// One try of the assignment's batch, inside its write transaction. `refusal` is set when it
// is refused for a reason of its own (not the database's).
bool AssignBatch(const std::string& bytes, const std::string& essay, Assignment& a,
                 std::string& refusal) {
    const int32_t g = a.group;
    a.counts.clear();
    double flags[3] = {};
    const int row = QueryRow(CalibDigestRowSql(a.trained, g), 3, flags);
    if (row < 0) return false;
    if (row == 1 && flags[0] != 0) {
        refusal = a.trained + " is trained already";
        return false;
    }
    a.calibInserted = row == 0;
    a.calibDigest.clear();
    for (int i = 0; i < 3; ++i) a.calibFlags[i] = static_cast<int>(flags[i]);
    if (row == 1) {
        std::vector<std::string> digest;
        if (!QueryTexts(CalibDigestSql(a.trained, g), 256, digest)) return false;
        if (!digest.empty()) a.calibDigest = digest.front();
    }
    // As a training run reads it: the essay's text (decoded under the unicode rules) folded by
    // the project's rules; the digest is of the file's bytes.
    const std::string text = FoldEssay(TrimBlanks(essay), gProject.text);
    const std::string digest = EssayDigest(bytes);
    bool hasRow = row == 1;
    for (int32_t kind : a.kinds) {
        if (!MarkCountsChanged(kind)) return false;
        if (!CountKind(text, g, kind, a)) return false;
        if (kind == kWord && !AddTrainedEssays(g, 1)) return false;
        if (!RecordCounted({{a.trained, hasRow, digest}}, g, kind)) return false;
        hasRow = true;
    }
    return true;
}

bool UndoBatch(const Assignment& a, std::string& refusal) {
    const int32_t g = a.group;
    double flags[3] = {};
    const int row = QueryRow(CalibDigestRowSql(a.trained, g), 3, flags);
    if (row < 0) return false;
    for (int32_t kind : a.kinds) {
        if (row != 1 || flags[kind - 1] == 0) {
            refusal = a.trained + " is no longer trained as it was assigned";
            return false;
        }
    }
    for (auto k = a.kinds.rbegin(); k != a.kinds.rend(); ++k) {
        if (!MarkCountsChanged(*k)) return false;
        for (const AssignedRows& noted : a.counts) {
            if (noted.kind != *k) continue;
            TokenCounts counts(noted.table, noted.kind, g), made(noted.table, noted.kind, g);
            for (const AssignedRows::Row& r : noted.rows) {
                counts.AddCount(r.token, r.v, r.w);
                if (r.inserted) made.AddCount(r.token, r.v, r.w);
            }
            if (!SubtractCounts(counts) || !DeleteEmptyRows(made)) return false;
        }
        if (*k == kWord && !AddTrainedEssays(g, -1)) return false;
    }
    return RunStoreSql(a.calibInserted
                           ? CalibDeleteSql(a.trained, g)
                           : CalibRestoreSql(a.trained, g, a.calibFlags, a.calibDigest));
}

// Runs `body` in one write transaction (its kinds' counts marked changed by itself), again
// after a transient refusal. False with the reason: the body's own refusal or the database's.
template <typename Body>
bool InWriteBatch(Body body, std::string& why) {
    std::string refusal;
    DatabaseFailure failure;
    if (RunWriteTransaction(
            Writes::Records,
            [&] {
                refusal.clear();
                return body(refusal);
            },
            failure)) {
        return true;
    }
    why = !refusal.empty() ? refusal : !failure.reason.empty() ? failure.reason : failure.message;
    return false;
}

std::string KindNames(const std::vector<int32_t>& kinds) {
    std::string names;
    for (int32_t k : kinds) names += (names.empty() ? "" : ",") + std::string(KindText(k));
    return names;
}

}  // namespace

bool TrainedKinds(std::vector<int32_t>& kinds) {
    kinds.clear();
    double row[3] = {};
    if (QueryRow(TrainedKindsSql(), 3, row) < 0) return false;
    for (int32_t k = kWord; k <= kArgument; ++k) {
        if (row[k - 1] != 0) kinds.push_back(k);
    }
    if (kinds.empty() || kinds.front() != kWord) kinds.insert(kinds.begin(), kWord);
    return true;
}

bool AssignEssay(const std::string& source, int32_t group, bool move, AssignResult& result,
                 std::string& why) {
    result = AssignResult{};
    if (group < 1 || group > gProject.incats ||
        group >= static_cast<int32_t>(gProject.path2train.size()) ||
        gProject.path2train[group].empty()) {
        why = "there is no group " + std::to_string(group);
        return false;
    }
    std::string folder = gProject.path2train[group];
    if (folder.back() != '/') folder += '/';
    std::string bytes;
    if (!ReadEssayFile(source, bytes, &why)) {
        why = "cannot read " + source + ": " + why;
        return false;
    }
    // Training passes over such an essay: it would be recorded as trained with nothing counted.
    std::string essay = bytes;
    if (gProject.text.unicode && !EssayText(source, bytes, gProject.text, essay, &why)) {
        why = "cannot read " + source + " as text: " + why;
        return false;
    }
    if (TrimBlanks(essay).size() <= 5) {
        why = source + " is too short to train";
        return false;
    }
    // The record comes first: an assignment that could not be recorded could not be undone.
    std::vector<Assignment> journal;
    const std::string journalPath = AssignmentJournalPath();
    if (!ReadAssignments(journalPath, journal)) {
        why = "the record of assignments " + journalPath + " is damaged (move it away to go on)";
        return false;
    }
    Assignment a;
    a.group = group;
    a.source = source;
    a.moved = move;
    a.trained = TargetPath(folder, source, bytes, a.copied);
    if (!TrainedKinds(a.kinds)) {
        why = DatabaseMessage();
        return false;
    }
    if (a.copied && !PlaceFile(source, a.trained, move, why)) return false;
    a.moved = move && a.copied;
    if (!InWriteBatch([&](std::string& refusal) { return AssignBatch(bytes, essay, a, refusal); },
                      why)) {
        if (a.copied) TakeBackFile(source, a.trained, a.moved);
        return false;
    }
    result.trained = a.trained;
    result.kinds = a.kinds;
    result.copied = a.copied;
    WriteLog("Assigned " + a.trained + " to group " + std::to_string(group) + ":" +
             KindNames(a.kinds));
    journal.push_back(std::move(a));
    if (!WriteAssignments(journalPath, journal)) {
        why = "assigned, but it cannot be undone: " + journalPath + " cannot be written";
        return false;
    }
    return true;
}

bool UndoLastAssignment(std::string& undone, std::string& why, std::string* source) {
    const std::string path = AssignmentJournalPath();
    std::vector<Assignment> journal;
    if (!ReadAssignments(path, journal)) {
        why = path + " cannot be read";
        return false;
    }
    if (journal.empty()) {
        why = "no assignment to undo";
        return false;
    }
    const Assignment& a = journal.back();
    if (!InWriteBatch([&](std::string& refusal) { return UndoBatch(a, refusal); }, why)) {
        return false;
    }
    if (a.copied) TakeBackFile(a.source, a.trained, a.moved);
    undone = a.trained;
    if (source != nullptr) *source = a.source;
    WriteLog("Assignment undone: " + a.trained + " out of group " + std::to_string(a.group));
    journal.pop_back();
    if (!WriteAssignments(path, journal)) {
        why = "undone, but " + path + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace tav

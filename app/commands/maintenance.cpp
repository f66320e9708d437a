// SPDX-License-Identifier: Apache-2.0
#include "commands/maintenance.h"

#include <odelix.h>

#include "project/backup.h"
#include "project/compaction.h"
#include "project/project_info.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "project/write_log.h"
#include "scoring/essay_tokens.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/write_retry.h"
#include "ui/append_output.h"
#include "ui/progress.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

bool Confirm(const std::string& text) {
    return Ws().MessageBox(text, "Erase database", Buttons::OkCancel, Icon::Question) == kIdOk;
}

// A DELETE or UPDATE that finds nothing to change has done its part: erasing twice, or purging
// a kind with nothing below the threshold, is no failure.
bool Run(const std::string& sql) {
    return Accepted(RunStatement(kStmt, sql));
}

// The statements in one write transaction that moves the counts version, so that the stored
// probabilities are recomputed before they are used again; redone after a transient refusal.
bool ChangeCounts(const std::function<bool()>& statements) {
    DatabaseFailure failure;
    return RunWriteTransaction(Writes::Counts, statements, failure);
}

// A change the database refused (read-only, full, gone) must not be reported as done.
bool Refused(const std::string& what) {
    Ws().MessageBox("The database refused the change: " + what +
                        " did not happen (is it read-only, or the disk full?)",
                    kProgramName, Buttons::Ok, Icon::Error);
    WriteLog(what + " failed");
    return false;
}

}  // namespace

const char* KindWord(int32_t kind) {
    return kind == 2 ? "phrases" : kind == 3 ? "arguments" : "words";
}

std::string PurgeLogLine(double essays, int32_t kind) {
    return "Purge infrequent  -" + SignedNumberText(essays) + " " + KindWord(kind) + " to purge";
}

bool EraseKindTokens(int32_t kind) {
    const ReleaseWriteAheadAtEnd release;
    const bool phrases = kind == 2;
    if (!Confirm(std::string("This will purge all ") + (phrases ? "phrases" : "arguments") +
                 ". \r\n\r\nAre you sure?")) {
        return false;
    }
    const int32_t erased = phrases ? kPhrase : kArgument;
    if (!ChangeCounts([&] {
            return Run(EraseKindSql(kUnstemmedTable, erased)) &&
                   Run(EraseKindSql(kStemmedTable, erased)) && Run(CalibKindClearSql(erased));
        })) {
        return Refused("Purge");
    }
    Ws().MessageBox("Purge complete", "Purge", Buttons::Ok, Icon::None);
    return true;
}

bool PurgeInfrequentTokens(int32_t kind) {
    const ReleaseWriteAheadAtEnd release;
    const std::string word = KindWord(kind);
    if (!Confirm("This will purge infrequent " + word +
                 " from the \r\ndatabase. \r\n\r\nAre you sure?"))
        return false;
    if (OfferBackup() == kIdCancel) return false;
    const int32_t progress = PROGRESS_INIT(0, "Purging infrequent " + word);
    WriteLog("Purge Infrequent " + word + " started");

    if (!Run(TrainsizeAllSql()) || !FetchRow(kStmt)) {
        Ws().MessageBox("Nothing happened. Database problem", "Purge", Buttons::Ok, Icon::None);
        WriteLog("Purge failure");
        PROGRESS_SHUTDOWN(progress);
        return false;
    }
    double essays = 0;
    for (int32_t c = 1; c <= 5; ++c) essays += SQL_ResultColumnUInt(kDb, kStmt, c);
    // With nothing trained every frequency is a division by zero: refuse rather than send it.
    if (essays == 0) {
        Ws().MessageBox("Nothing happened. Nothing trained?", "Purge", Buttons::Ok, Icon::None);
        WriteLog("Purge failure");
        PROGRESS_SHUTDOWN(progress);
        return false;
    }
    WriteLog(PurgeLogLine(essays, kind));
    // Each purge goes over a whole table at once: the progress window keeps answering.
    const bool purged = ChangeCounts([&] {
        return Ws().RunLongStep([&] {
            return Run(PurgeSql(kUnstemmedTable, essays, gProject.rare, kind)) &&
                   Run(PurgeSql(kStemmedTable, essays, gProject.rare, kind));
        });
    });
    PROGRESS_SHUTDOWN(progress);
    if (!purged) return Refused("Purge");

    if (CompactDatabase()) WriteLog("Database compacted");
    Ws().MessageBox("Purge complete", "Purge", Buttons::Ok, Icon::None);
    WriteLog("Purge complete");
    AppendOutput("\r\nPurge infrequent " + word + "\r\n");
    return true;
}

bool EraseDatabase() {
    const ReleaseWriteAheadAtEnd release;
    if (!Confirm("This will totally erase your \r\ndatabase. Are you Sure?")) return false;
    if (OfferBackup() == kIdCancel) return false;
    if (!ChangeCounts([] {
            return Run(EmptyTableSql(kUnstemmedTable)) && Run(EmptyTableSql(kStemmedTable)) &&
                   Run(EmptyTableSql("calib")) && Run(TrainsizeZeroSql());
        })) {
        return Refused("Database erase");
    }
    Ws().MessageBox("Database erased", "Erase database", Buttons::Ok, Icon::None);
    WriteLog("Database erased");
    AppendOutput("\r\nDatabase erased \r\n");
    return true;
}

void CompactDatabaseCommand() {
    std::string skipped;
    if (CompactDatabase(&skipped)) {
        Ws().MessageBox("Database compacted", "", Buttons::Ok, Icon::None);
    } else if (!skipped.empty()) {
        // Accepted but not done: a success message would hide that nothing was compacted.
        Ws().MessageBox("The database was not compacted:\r\n" + skipped, kProgramName, Buttons::Ok,
                        Icon::Warning);
    }
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
// The three outcomes of a statement on the real driver, and the one-row rule of trainsize that
// the writer lock and the essay counts rest on.
#include "project/statement_result.h"

#include <gtest/gtest.h>

#include "store_fixture.h"
#include "training/token_store.h"
#include "training/write_retry.h"

using tav::StatementResult;

class StatementResults : public StoreTest {};

TEST_F(StatementResults, NoRowsIsItsOwnOutcome) {
    struct Case {
        const char* sql;
        StatementResult result;
    };
    const Case cases[] = {
        {"DELETE FROM run1", StatementResult::NoRows},
        {"UPDATE calib SET isinargs=0", StatementResult::NoRows},
        {"INSERT INTO run1 (Vocab,w1,v1,isword,isstop) VALUES ('rose',1,1,1,0)",
         StatementResult::Done},
        {"UPDATE run1 SET v1=v1+1 WHERE Vocab='rose'", StatementResult::Done},
        {"DELETE FROM run1", StatementResult::Done},
        {"DELETE FROM nowhere", StatementResult::Failed},
    };
    for (const Case& c : cases) {
        const StatementResult result = tav::RunStatement(1, c.sql);
        EXPECT_EQ(result, c.result) << c.sql;
        EXPECT_EQ(tav::Accepted(result), c.result != StatementResult::Failed) << c.sql;
    }
}

TEST_F(StatementResults, TheWriterLockNeedsExactlyOneTrainsizeRow) {
    std::string why;
    {
        tav::WriteSession session;
        ASSERT_TRUE(tav::BeginWrite(why)) << why;
        ASSERT_TRUE(tav::AddTrainedEssays(1, 2));
        tav::RollbackWrite();
    }
    // Damaged outside any write of the program's (each change commits at once).
    Exec("DELETE FROM trainsize");
    {
        tav::WriteSession session;
        EXPECT_FALSE(tav::BeginWrite(why));
        EXPECT_EQ(why,
                  "the database is damaged: its trainsize table holds 0 rows instead of one, "
                  "so no essay can be counted");
    }
    EXPECT_FALSE(tav::AddTrainedEssays(1, 2));  // an update that finds no row counts nothing

    Exec("INSERT INTO trainsize (g1,g2,g3,g4,g5) VALUES (0,0,0,0,0)");
    Exec("INSERT INTO trainsize (g1,g2,g3,g4,g5) VALUES (0,0,0,0,0)");
    tav::WriteSession session;
    EXPECT_FALSE(tav::BeginWrite(why));
    EXPECT_NE(why.find("holds 2 rows instead of one"), std::string::npos) << why;
}

// A driver's warning of an option it changed, recorded before a statement fails, is not what a
// failed batch tells nor what decides whether it is tried again.
TEST_F(StatementResults, TheFailureBehindLeadingWarningsIsTheOneTold) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> records;  // SQLSTATE, text
        std::string told;
        bool transient;
    };
    const Case cases[] = {
        {{{"01S02", "cursor updatability changed"}, {"40001", "could not serialize access"}},
         "could not serialize access",
         true},
        {{{"01S02", "one"}, {"01004", "two"}, {"22021", "invalid byte sequence"}},
         "invalid byte sequence",
         false},
        {{{"01S02", "only a warning"}}, "only a warning", false},
        {{{"42S02", "no such table"}, {"01S02", "after it"}}, "no such table", false},
    };
    for (const Case& c : cases) {
        SQL_ErrorClearAll();
        for (const auto& [state, text] : c.records)
            SQL_ErrorSimulate(1, 1, -1, "ODBC", 0, state, 0, text);
        EXPECT_EQ(tav::FailureIsTransient(), c.transient) << c.told;
        EXPECT_EQ(tav::StoreFailure(), c.told);
    }
    SQL_ErrorClearAll();
}

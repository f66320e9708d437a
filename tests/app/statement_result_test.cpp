// SPDX-License-Identifier: Apache-2.0
// The three outcomes of a statement on the real driver, and the one-row rule of trainsize that
// the writer lock and the essay counts rest on.
#include "project/statement_result.h"

#include <gtest/gtest.h>

#include "store_fixture.h"
#include "training/token_store.h"
#include "training/write_retry.h"
#include "training/write_transaction.h"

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
    tav::DatabaseFailure failure;
    {
        tav::WriteSession session;
        tav::WriteTransaction transaction(failure);
        ASSERT_TRUE(transaction.Begun()) << failure.message;
        ASSERT_TRUE(tav::AddTrainedEssays(1, 2));
    }  // rolled back uncommitted
    EXPECT_EQ(Number("select g1 from trainsize"), 0);
    // Damaged outside any write of the program's (each change commits at once).
    Exec("DELETE FROM trainsize");
    {
        tav::WriteSession session;
        tav::WriteTransaction transaction(failure);
        EXPECT_FALSE(transaction.Begun());
        EXPECT_EQ(failure.reason,
                  "the database is damaged: its trainsize table holds 0 rows instead of one, "
                  "so no essay can be counted");
    }
    EXPECT_FALSE(tav::AddTrainedEssays(1, 2));  // an update that finds no row counts nothing

    Exec("INSERT INTO trainsize (g1,g2,g3,g4,g5) VALUES (0,0,0,0,0)");
    Exec("INSERT INTO trainsize (g1,g2,g3,g4,g5) VALUES (0,0,0,0,0)");
    tav::WriteSession session;
    tav::WriteTransaction transaction(failure);
    EXPECT_FALSE(transaction.Begun());
    EXPECT_NE(failure.reason.find("holds 2 rows instead of one"), std::string::npos)
        << failure.reason;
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
        const tav::DatabaseFailure failure = tav::TakeLibraryFailure();
        EXPECT_EQ(tav::IsTransient(failure), c.transient) << c.told;
        EXPECT_EQ(failure.reason, c.told);
        EXPECT_EQ(SQL_ErrorCount(), 0);
    }
    SQL_ErrorClearAll();
}

// A transaction refused for the moment is done again whole, one refused for good is not; either
// way the caller gets the failure of the try that ended it.
TEST_F(StatementResults, OnlyATransientRefusalIsTriedAgain) {
    struct Case {
        const char* state;
        int tries;
        bool committed;
    };
    const Case cases[] = {{"40001", 2, true}, {"42S02", 1, false}};
    for (const Case& c : cases) {
        int tries = 0;
        tav::DatabaseFailure failure;
        const bool committed = tav::RunWriteTransaction(
            tav::Writes::Counts,
            [&] {
                if (++tries > 1) return tav::AddTrainedEssays(1, 1);
                SQL_ErrorSimulate(1, 1, -1, "ODBC", 0, c.state, 0, "refused");
                return false;
            },
            failure);
        EXPECT_EQ(committed, c.committed) << c.state;
        EXPECT_EQ(tries, c.tries) << c.state;
        if (!committed) {
            EXPECT_EQ(failure.state, c.state);
            EXPECT_EQ(failure.reason, "refused");
        }
    }
    EXPECT_EQ(Number("select g1 from trainsize"), 1);  // the retried try's change only
}

// The drivers' words for a server that went away, each told as the node being down; other
// reasons are told as they are.
TEST(ReasonsInWords, AServerThatWentAwayIsToldAsSuch) {
    const struct {
        const char* driver;
        bool gone;
    } cases[] = {
        {"[ma-3.1.15]Lost connection to server during query", true},
        {"[ma-3.1.15]Server has gone away", true},
        {"[ma-3.1.15]Connection not open", true},
        {"server closed the connection unexpectedly", true},
        {"Communication link failure", true},
        {"Duplicate entry 'x' for key 'PRIMARY'", false},
    };
    for (const auto& c : cases) {
        const std::string told = tav::ReasonInWords(c.driver);
        EXPECT_EQ(told.find("the database server stopped answering") != std::string::npos, c.gone)
            << c.driver;
        EXPECT_NE(told.find(c.driver), std::string::npos) << c.driver;
    }
}

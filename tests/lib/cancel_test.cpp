// SPDX-License-Identifier: Apache-2.0
// SQL_CancelStatement from another thread: a statement that is executing fails at once and says
// so on the error stack; a statement whose rows are being read, or one at rest, is left alone.
#include <chrono>
#include <thread>

#include "data_fixture.h"

namespace {

class Cancel : public DriverTest {
  protected:
    // A query that runs for many seconds on each engine unless it is stopped.
    std::string LongQuery() const {
        switch (GetParam()) {
            case Driver::Postgres:
                return "SELECT pg_sleep(30)";
            case Driver::Mariadb:
                return "SELECT SLEEP(30)";
            default:
                return "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                       "WHERE n < 2000000000) SELECT count(*) FROM c";
        }
    }
};

TEST_P(Cancel, EndsTheStatementThatExecutes) {
    std::thread watcher([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SQL_CancelStatement(-1, -1);
    });
    const int32_t rc = SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, LongQuery());
    watcher.join();
    if (GetParam() == Driver::Mariadb && SQL_Okay(rc)) {
        // MariaDB may end SLEEP early instead of the statement: it then answers 1, as its row
        // (0 had it slept on).
        ASSERT_EQ(SQL_FetchResult(1, 1, ODX_FETCH_NEXT), 0) << Errors();
        EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 1);
    } else {
        // Run to its end, the query would have answered its row.
        EXPECT_FALSE(SQL_Okay(rc));
        EXPECT_GT(SQL_ErrorCount(), 0);
    }
    SQL_ErrorClearAll();
    // The connection serves the next statement.
    MakeNumbers(2);
    EXPECT_EQ(SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, "SELECT n FROM t ORDER BY n"), 0) << Errors();
}

TEST_P(Cancel, LeavesRowsBeingReadAndNumbersOutOfRange) {
    MakeNumbers(3);
    ASSERT_EQ(SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, "SELECT n FROM t ORDER BY n"), 0) << Errors();
    const int32_t recorded = SQL_ErrorCount();  // a server's notices of the set-up
    ASSERT_EQ(SQL_FetchResult(1, 1, ODX_FETCH_NEXT), 0);
    EXPECT_EQ(SQL_CancelStatement(1, 1), 0);
    EXPECT_EQ(SQL_FetchResult(1, 1, ODX_FETCH_NEXT), 0) << Errors();
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 2);
    EXPECT_EQ(SQL_CancelStatement(9, -1), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_CancelStatement(1, 9), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_ErrorCount(), recorded);  // it records nothing
}

ODELIX_ALL_DRIVERS(Cancel);

}  // namespace

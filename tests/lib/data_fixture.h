// SPDX-License-Identifier: Apache-2.0
// Shared fixture of the odelix data-path tests: database 1 opened on a real driver - SQLite on
// a fresh temporary file, or PostgreSQL and MariaDB through ODELIX_PG_CONNECT and
// ODELIX_MARIADB_CONNECT (set by scripts/test-servers.sh; without them those cases are skipped
// with the reason).
// The library is initialised once per process, so the cases also run together in one process.
#pragma once

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <string>

#include "odelix.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

enum class Driver { Sqlite, Postgres, Mariadb };

inline std::string DriverLabel(const ::testing::TestParamInfo<Driver>& info) {
    return info.param == Driver::Sqlite     ? "Sqlite"
           : info.param == Driver::Postgres ? "Postgres"
                                            : "Mariadb";
}

class DataTest : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        static bool initialised = false;
        if (!initialised) {
            ASSERT_EQ(SQL_Init(), 0);
            initialised = true;
        }
        SQL_OptionResetAll();
        SQL_ResetStatementMode(-1, -1);
        SQL_UseDBStmt(1, 1);
        SQL_ErrorClearAll();
    }
    void TearDown() override {
        SQL_CloseDatabase(-1);
        SQL_ErrorClearAll();
        IsolatedTest::TearDown();
    }

    std::string Path(const std::string& name) const { return dir_ + name; }
    std::string SqliteConnect() const { return testsupport::OdbcEnv::SqliteConnect(Path("t.db")); }

    // Opens database 1 on the driver; skips the case when its server is not available.
    void OpenDriver(Driver driver) {
        driver_ = driver;
        std::string connect = SqliteConnect();
        if (driver != Driver::Sqlite) {
            const char* variable =
                driver == Driver::Postgres ? "ODELIX_PG_CONNECT" : "ODELIX_MARIADB_CONNECT";
            const char* server = std::getenv(variable);
            if (!server || !*server)
                GTEST_SKIP() << variable << " is not set; scripts/test-servers.sh runs "
                             << "these cases against a throw-away server";
            connect = server;
        }
        int32_t prompt = 0;
        ASSERT_EQ(SQL_OpenDatabase(1, connect, prompt), 0) << Errors();
        SQL_ErrorClearAll();
    }

    // Runs SQL at once on statement 1 and expects success.
    void Exec(const std::string& sql) {
        int32_t r = SQL_Statement(1, 1, 3, sql);
        ASSERT_TRUE(SQL_Okay(r)) << sql << " -> " << r << ": " << Errors();
    }

    // A table t(n, v) with the given number of rows (n = 1..rows, v = "row<n>").
    void MakeNumbers(int32_t rows) {
        Exec("DROP TABLE IF EXISTS t");
        Exec("CREATE TABLE t (n INTEGER, v VARCHAR(40))");
        std::string sql = "INSERT INTO t (n, v) VALUES ";
        for (int32_t i = 1; i <= rows; ++i)
            sql += (i > 1 ? ", (" : "(") + std::to_string(i) + ", 'row" + std::to_string(i) + "')";
        if (rows > 0) Exec(sql);
    }

    // Every error record, emptying the stack (for failure messages and checks).
    static std::string Errors() { return SQL_ErrorQuickAll(); }

    Driver driver_ = Driver::Sqlite;
};

// The same cases on every driver.
class DriverTest : public DataTest, public ::testing::WithParamInterface<Driver> {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        if (HasFatalFailure()) return;
        OpenDriver(GetParam());
    }
};

#define ODELIX_ALL_DRIVERS(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Drivers, suite,                                                       \
                             ::testing::Values(Driver::Sqlite, Driver::Postgres, Driver::Mariadb), \
                             DriverLabel)

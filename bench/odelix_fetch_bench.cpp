// SPDX-License-Identifier: Apache-2.0
// Fetch speed of odelix against the same loop written directly on ODBC: 100,000 rows of three
// columns (integer, double, text) from SQLite, read through SQL_FetchResult and the typed
// getters, and through SQLBindCol / SQLFetchScroll. Prints rows/s for both and their ratio.
// Usage: odelix_fetch_bench [rows]
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "odelix.h"

namespace {

// Times two ways of reading one table and compares their best passes. main fills a temporary
// SQLite database through the library, then opens a second, plain ODBC connection to the same
// file. Each round runs ThroughLibrary and then Direct, and both return a Run whose row count and
// checksum show whether they read the same data. The ODBC environment variables must be set before
// the first connection is opened.
constexpr int kRepeats = 5;

// A private ODBC configuration, so the machine's own files are never read.
std::string MakeOdbcFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "odelix-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in dir itself, so the paths below use
    // the real folder. An empty result tells main to stop.
    if (!mkdtemp(dir.data())) return std::string();
    std::ofstream(dir + "/odbcinst.ini")
        << "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
    std::ofstream(dir + "/odbc.ini") << "";
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
    return dir + "/";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Run {
    long rows = 0;
    double checksum = 0;
    double seconds = 0;
};

// The clock covers running and closing the statement as well as fetching, the same span that
// Direct measures.
Run ThroughLibrary() {
    Run run;
    auto start = std::chrono::steady_clock::now();
    SQL_Statement(1, 1, 3, "SELECT n, x, s FROM r");
    while (SQL_FetchResult(1, 1, 0) == 0) {
        int32_t n = SQL_ResultColumnSInt(1, 1, 1);
        double x = SQL_ResultColumnFloat(1, 1, 2);
        std::string s = SQL_ResultColumnStr(1, 1, 3);
        // Uses all three columns, so no getter's work goes unchecked. The row 1, 0.5, "text number
        // 1" adds 1 + 0.5 + 13 = 14.5.
        run.checksum += n + x + static_cast<double>(s.size());
        ++run.rows;
    }
    SQL_CloseStatement(1, 1);
    run.seconds = Seconds(start);
    return run;
}

// The same work on plain ODBC: a static read-only cursor (the library's default statement
// modes), three bound columns, FetchScroll, and the text copied out as a string.
Run Direct(SQLHDBC dbc) {
    Run run;
    auto start = std::chrono::steady_clock::now();
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLSetStmtAttr(st, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
    SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT n, x, s FROM r")),
                  SQL_NTS);
    SQLINTEGER n = 0;
    double x = 0;
    char text[255];
    SQLLEN nInd = 0, xInd = 0, sInd = 0;
    // Binding hands the driver the addresses of these locals, and each fetch overwrites them. They
    // must therefore stay alive and in place until the loop ends.
    SQLBindCol(st, 1, SQL_C_SLONG, &n, 4, &nInd);
    SQLBindCol(st, 2, SQL_C_DOUBLE, &x, 8, &xInd);
    SQLBindCol(st, 3, SQL_C_CHAR, text, sizeof text, &sInd);
    // Any result other than plain success ends the loop, not just the end of the data; main
    // notices a short read by its row count.
    while (SQLFetchScroll(st, SQL_FETCH_NEXT, 0) == SQL_SUCCESS) {
        // A null text reports a negative length and becomes an empty string. Other lengths are
        // capped at the buffer size, so the copy stays inside it.
        std::string s(text, sInd > 0 ? std::min<size_t>(sInd, sizeof text) : 0);
        run.checksum += n + x + static_cast<double>(s.size());
        ++run.rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    run.seconds = Seconds(start);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::string dir = MakeOdbcFolder();
    if (dir.empty()) return 1;
    const std::string connect = "DRIVER=SQLite3;Database=" + dir + "bench.db;";

    SQL_Init();
    int32_t prompt = 0;
    if (!SQL_Okay(SQL_OpenDatabase(1, connect, prompt))) {
        std::fprintf(stderr, "%s\n", SQL_ErrorQuickAll().c_str());
        return 1;
    }
    SQL_Statement(1, 1, 3, "CREATE TABLE r (n INTEGER, x DOUBLE, s VARCHAR(40))");
    // The recursive query counts from 1 up to the requested number and makes each row from its
    // counter: 3 gives 3, 1.5, "text number 3". The starting row does not depend on the limit, so
    // a count of 0 still inserts one row.
    SQL_Statement(1, 1, 3,
                  "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                      std::to_string(rows) +
                      ") INSERT INTO r SELECT i, i * 0.5, 'text number ' || i FROM c");

    SQLHENV env;
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.c_str())),
                     SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);

    Run bestLib, bestDirect;
    for (int i = 0; i < kRepeats; ++i) {
        Run lib = ThroughLibrary(), direct = Direct(dbc);
        // A new Run has zero seconds, which no measured pass could beat, so the first round is
        // taken unconditionally.
        if (i == 0 || lib.seconds < bestLib.seconds) bestLib = lib;
        if (i == 0 || direct.seconds < bestDirect.seconds) bestDirect = direct;
    }
    // The checksums can be compared exactly: both loops add the same values in the same order, and
    // whole and half numbers of this size have no rounding error.
    if (bestLib.rows != rows || bestDirect.rows != rows || bestLib.checksum != bestDirect.checksum)
        std::fprintf(stderr, "warning: the two loops read different data\n");

    const double libRate = bestLib.rows / bestLib.seconds;
    const double directRate = bestDirect.rows / bestDirect.seconds;
    std::printf("odelix   %10.0f rows/s  (%ld rows, best of %d)\n", libRate, bestLib.rows,
                kRepeats);
    std::printf("direct   %10.0f rows/s  (%ld rows, best of %d)\n", directRate, bestDirect.rows,
                kRepeats);
    // With equal row counts the rates turned over give the ratio of times: 2,000,000 rows/s direct
    // against 1,000,000 through the library prints 2.00.
    std::printf("ratio    %10.2f x the direct loop's time\n", directRate / libRate);

    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    SQL_CloseDatabase(1);
    SQL_Shutdown();
    // The folder holds the database file, so it goes only after both connections are closed.
    std::filesystem::remove_all(dir);
    return 0;
}

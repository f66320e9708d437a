// SPDX-License-Identifier: Apache-2.0
// odelix on its own: opens an ODBC data source named on the command line, runs one query and
// prints each row as one line of quoted column texts. On failure it prints the library's error
// stack. Usage: odelix_query <data source name> "<SQL>"
#include <cstdio>
#include <string>

#include "odelix.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "odelix_query: %s\n", what);
    while (SQL_ErrorCount() > 0) std::fprintf(stderr, "  %s\n", SQL_ErrorQuickOne().c_str());
    SQL_Shutdown();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: odelix_query <data source name> \"<SQL>\"\n");
        return 2;
    }
    if (!SQL_Okay(SQL_Init())) return Fail("the ODBC environment could not be set up");
    SQL_SetOptionSInt(60, 200);  // show texts up to 200 characters

    int32_t prompt = 0;
    if (!SQL_Okay(SQL_OpenDatabase(1, std::string("DSN=") + argv[1], prompt)))
        return Fail("the data source could not be opened");
    // An UPDATE or DELETE that touches no row answers ODX_NO_DATA: not a failure.
    const int32_t ran = SQL_Statement(1, 1, 3, argv[2]);
    if (!SQL_Okay(ran) && ran != ODX_NO_DATA) return Fail("the query failed");

    long rows = 0;
    if (SQL_ResultColumnCount(1, 1) > 0) {
        for (;;) {
            int32_t r = SQL_FetchResult(1, 1, 0);
            if (SQL_EndOfData(1, 1)) break;
            if (!SQL_Okay(r)) return Fail("fetching a row failed");
            std::printf("%s\n", SQL_ResultColumnText(1, 1, -1).c_str());
            ++rows;
        }
        std::fprintf(stderr, "%ld rows\n", rows);
    } else {
        std::fprintf(stderr, "%d rows affected\n", SQL_ResultRowCount(1, 1));
    }
    SQL_CloseDatabase(1);
    SQL_Shutdown();
    return 0;
}

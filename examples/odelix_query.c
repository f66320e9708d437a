/* SPDX-License-Identifier: Apache-2.0 */
/* odelix from C: opens an ODBC data source named on the command line, runs one query and
 * prints each row as one line of quoted column texts; on failure it prints the library's error
 * stack. Texts cross the boundary as pointer and length; returned texts are freed with
 * SQL_FreeText. Usage: odelix_query_c <data source name> "<SQL>" */
#include <odelix.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Fail(const char* what) {
    fprintf(stderr, "odelix_query_c: %s\n", what);
    while (SQL_ErrorCount() > 0) {
        char* error = SQL_ErrorQuickOne(NULL);
        fprintf(stderr, "  %s\n", error ? error : "(out of memory)");
        SQL_FreeText(error);
    }
    SQL_Shutdown();
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: odelix_query_c <data source name> \"<SQL>\"\n");
        return 2;
    }
    if (!SQL_Okay(SQL_Init())) return Fail("the ODBC environment could not be set up");
    SQL_SetOptionSInt(ODX_OPT_DISPLAY_TEXT_LIMIT, 200); /* show texts up to 200 characters */

    size_t connectLength = strlen("DSN=") + strlen(argv[1]);
    char* connect = malloc(connectLength + 1);
    if (!connect) return Fail("out of memory");
    strcpy(connect, "DSN=");
    strcat(connect, argv[1]);
    int32_t prompt = 0;
    int32_t opened = SQL_OpenDatabase(1, connect, connectLength, &prompt);
    free(connect);
    if (!SQL_Okay(opened)) return Fail("the data source could not be opened");

    int32_t ran = SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, argv[2], strlen(argv[2]));
    /* ODX_NO_DATA: an UPDATE or DELETE that touched no row, which is not a failure. */
    if (!SQL_Okay(ran) && ran != ODX_NO_DATA) return Fail("the query failed");

    long rows = 0;
    if (SQL_ResultColumnCount(1, 1) > 0) {
        for (;;) {
            int32_t fetched = SQL_FetchResult(1, 1, ODX_FETCH_NEXT);
            if (SQL_EndOfData(1, 1)) break;
            if (!SQL_Okay(fetched)) return Fail("fetching a row failed");
            size_t length = 0;
            char* line = SQL_ResultColumnText(1, 1, -1, &length);
            if (!line) return Fail("out of memory");
            fwrite(line, 1, length, stdout);
            putchar('\n');
            SQL_FreeText(line);
            ++rows;
        }
        fprintf(stderr, "%ld rows\n", rows);
    } else {
        fprintf(stderr, "%d rows affected\n", (int)SQL_ResultRowCount(1, 1));
    }
    SQL_CloseDatabase(1);
    SQL_Shutdown();
    return 0;
}

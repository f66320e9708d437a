// SPDX-License-Identifier: Apache-2.0
// Catalog and driver information: the table list, per-table column lists loaded once, lookups
// by name and type, the row limit of option 47 and SQLGetInfo.
#include "data_fixture.h"

namespace {

// Each case starts with two tables and a view on a fresh SQLite file, and the cases address them
// by position: alpha is 1, beta is 2 and the view gamma is 3. Adding, renaming or reordering these
// objects shifts the numbers and counts that are written out below.
class Catalog : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        OpenDriver(Driver::Sqlite);
        Exec("CREATE TABLE alpha (a1 INTEGER, a2 VARCHAR(10), a3 REAL, a4 TEXT, a5 INTEGER)");
        Exec("CREATE TABLE beta (b1 INTEGER)");
        Exec("CREATE VIEW gamma AS SELECT a1 FROM alpha");
        SQL_CloseStatement(1, 1);
    }

    // How often the trace shows a catalog query of the given ODBC function.
    int32_t QueriesIn(const std::string& trace, int32_t function) {
        // Counts by plain text search in the finished trace file, so tracing has to be switched
        // off before this is called.
        std::string text = testsupport::ReadFile(trace), needle = "API " + std::to_string(function);
        int32_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }
};

// The order matters: the value of type -4 has to be read before SQL_TableCount, because that first
// count is what loads the list.
TEST_F(Catalog, TableListLoadsOnFirstUse) {
    EXPECT_EQ(SQL_DatabaseInfoUInt(1, -4), 0u);  // nothing loaded yet
    EXPECT_EQ(SQL_TableCount(1), 3);
    EXPECT_GT(SQL_DatabaseInfoUInt(1, -4), 0u);
    EXPECT_EQ(SQL_TableInfoStr(1, 2, 23), "beta");
    EXPECT_EQ(SQL_TableInfoStr(1, 3, 24), "VIEW");
    EXPECT_EQ(SQL_TableInfoStr(1, 1, 5), "");  // an empty slot
    // Table 0 is accepted and its text begins with "0003", matching the three tables. Table 4 is
    // past the end, so it gives an empty text and an error record.
    EXPECT_EQ(SQL_TableInfoStr(1, 0, 0).substr(0, 4), "0003");
    EXPECT_EQ(SQL_TableInfoStr(1, 4, 23), "");
    EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER);
}

TEST_F(Catalog, ColumnsLoadOncePerTable) {
    const std::string trace = Path("trace.log");
    SQL_SetOptionStr(-19, trace);
    // Tracing starts before the first column lookup; otherwise the one query that fills the list
    // would be missing from the file.
    SQL_Trace(9999);
    EXPECT_EQ(SQL_TableInfoStr(1, 1, 1), "5");
    EXPECT_EQ(SQL_TableColumnCount(1, 1), 5);
    EXPECT_EQ(SQL_TableColumnInfoStr(1, 1, 2, 106), "a2");
    EXPECT_EQ(SQL_TableColumnInfoSInt(1, 1, 1, 107), SQL_INTEGER);
    // Column names are found regardless of case. An unknown name gives -1 without an error record,
    // which the zero count below confirms.
    EXPECT_EQ(SQL_TableColumnNumber(1, 1, "A4"), 4);
    EXPECT_EQ(SQL_TableColumnNumber(1, 1, "zz"), -1);
    SQL_Trace(0);
    // Function 40 is SQLColumns. The lookups above all draw on the one list that the first of them
    // loaded.
    EXPECT_EQ(QueriesIn(trace, 40), 1);
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();

    EXPECT_EQ(SQL_TableColumnInfoStr(1, 1, 2, 99), "");
    EXPECT_EQ(SQL_TableColumnInfoStr(1, 1, 2, 135), "");
    EXPECT_EQ(SQL_ErrorCount(), 2);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER);

    // Reloading the table list drops the column lists.
    const uint32_t loaded = SQL_DatabaseInfoUInt(1, -4);
    EXPECT_EQ(SQL_GetTableInfo(1), 0);
    EXPECT_LT(SQL_DatabaseInfoUInt(1, -4), loaded);
}

// An empty name or type matches anything, so two empty texts find table 1. Both conditions must
// hold together: beta exists, but not as a view, hence -1. Case is ignored in both.
TEST_F(Catalog, TableNumberByNameAndType) {
    struct Case {
        const char* name;
        const char* type;
        int32_t table;
    };
    const Case cases[] = {
        {"", "", 1},     {"", "TABLE", 1},     {"", "view", 3},
        {"BETA", "", 2}, {"beta", "VIEW", -1}, {"delta", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SQL_TableNumber(1, c.name, c.type), c.table) << c.name << "/" << c.type;
    // The result is -1 here as well, so only the error number tells a closed database from a table
    // that was not found.
    EXPECT_EQ(SQL_TableNumber(2, "", ""), -1);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_DB_NOT_OPEN);
}

TEST_F(Catalog, RowLimitKeepsTheOldList) {
    EXPECT_EQ(SQL_TableCount(1), 3);
    // 3 + 67 = 70 objects, which is past the limit of 64 set below but well within 9999.
    for (int32_t i = 0; i < 67; ++i)
        Exec("CREATE TABLE extra" + std::to_string(i) + " (x INTEGER)");
    SQL_CloseStatement(1, 1);
    SQL_SetOptionSInt(47, 64);
    EXPECT_EQ(SQL_GetTableInfo(1), ODX_TOO_MANY_ITEMS);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_GetTableInfo");
    // The refused load must not leave a partial list: the count is still the 3 from before, not 64
    // or 0.
    EXPECT_EQ(SQL_TableCount(1), 3);
    SQL_SetOptionSInt(47, 9999);
    EXPECT_EQ(SQL_GetTableInfo(1), 0);
    EXPECT_EQ(SQL_TableCount(1), 70);
}

// With option 16 at 0 an open statement 0 makes the load fail. With -1 the load goes ahead, and
// statement 0 is closed afterwards.
TEST_F(Catalog, OpenStatementZeroBlocksLoadingWithoutOption16) {
    ASSERT_EQ(SQL_OpenStatement(1, 0), 0);
    SQL_SetOptionSInt(16, 0);
    EXPECT_EQ(SQL_GetTableInfo(1), ODX_STMT_NOT_CLOSED);
    SQL_SetOptionSInt(16, -1);
    EXPECT_EQ(SQL_GetTableInfo(1), 0);
    EXPECT_EQ(SQL_StatementIsOpen(1, 0), 0);
}

TEST_F(Catalog, DriverInformation) {
    EXPECT_EQ(SQL_DatabaseInfoStr(1, SQL_DBMS_NAME), "SQLite");
    EXPECT_EQ(SQL_DatabaseInfoUInt(1, SQL_MAX_STATEMENT_LEN) > 0, true);
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();
    // Handle-valued types, also reached through numbers that wrap onto them, are refused.
    for (int32_t type : {SQL_DRIVER_HDBC, SQL_DRIVER_HENV, SQL_DRIVER_HSTMT, SQL_DRIVER_HDESC,
                         65536 + SQL_DRIVER_HDBC, SQL_DRIVER_HDBC - 65536}) {
        // ODBC passes the information type as an unsigned 16-bit number. SQL_DRIVER_HDBC is 3, so
        // 65539 and -65533 would both arrive as 3 if only the unwrapped value were compared.
        EXPECT_EQ(SQL_DatabaseInfoStr(1, type), "") << type;
        EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER) << type;
        // Removing the record lets the next type be judged by its own error, and lets the count of
        // 1 after the loop stand for database 2 alone.
        SQL_ErrorClearOne();
    }
    EXPECT_EQ(SQL_DatabaseInfoStr(2, SQL_DBMS_NAME), "");
    EXPECT_EQ(SQL_ErrorCount(), 1);
    // Closing the database empties its catalog.
    EXPECT_EQ(SQL_TblCount(), 3);
    // The count just above made sure that a list was loaded, so the 0 after reopening shows that
    // closing discarded it.
    SQL_CloseDatabase(1);
    OpenDriver(Driver::Sqlite);
    EXPECT_EQ(SQL_DBInfoUInt(-4), 0u);
}

}  // namespace

namespace {

// The catalog through each driver, narrowed to one table by the table-name filter.
class CatalogDrivers : public DriverTest {};

TEST_P(CatalogDrivers, OneTableByPattern) {
    MakeNumbers(1);
    SQL_CloseStatement(1, 1);
    SQL_SetOptionStr(-5, "t");
    SQL_ErrorClearAll();
    EXPECT_EQ(SQL_TableCount(1), 1) << Errors();
    EXPECT_EQ(SQL_TableInfoStr(1, 1, 23), "t");
    EXPECT_EQ(SQL_TableColumnCount(1, 1), 2);
    EXPECT_EQ(SQL_TableColumnInfoStr(1, 1, 2, 106), "v");
    EXPECT_EQ(SQL_TableColumnInfoSInt(1, 1, 1, 107), SQL_INTEGER);
    EXPECT_EQ(SQL_TableNumber(1, "T", "table"), 1);
}

TEST_P(CatalogDrivers, ColumnsOfANameWithPatternCharacters) {
    // "_" in a table name matches itself only, not any character ("axb").
    for (const char* table : {"a_b", "axb"}) Exec(std::string("DROP TABLE IF EXISTS ") + table);
    // The two tables differ in column count on purpose. If "_" acted as a wildcard, asking for a_b
    // would also bring in the columns of axb and give 3 instead of 1.
    Exec("CREATE TABLE axb (x1 INTEGER, x2 INTEGER)");
    Exec("CREATE TABLE a_b (y1 INTEGER)");
    SQL_CloseStatement(1, 1);
    // The filter itself is a pattern, and "a%" lets both tables into the list, so the column
    // lookup has to tell them apart.
    SQL_SetOptionStr(-5, "a%");
    SQL_ErrorClearAll();
    const int32_t table = SQL_TableNumber(1, "a_b", "");
    ASSERT_GT(table, 0) << Errors();
    EXPECT_EQ(SQL_TableColumnCount(1, table), 1);
    EXPECT_EQ(SQL_TableColumnInfoStr(1, table, 1, 106), "y1");
    EXPECT_EQ(SQL_TableColumnCount(1, SQL_TableNumber(1, "axb", "")), 2);
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();
}

ODELIX_ALL_DRIVERS(CatalogDrivers);

}  // namespace

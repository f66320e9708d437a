// SPDX-License-Identifier: Apache-2.0
// Parameters of a prepared statement: arrays bound column-wise go in as rows, in their order
// and byte for byte; a set the database refuses is not taken for success.
#include <cstring>
#include <vector>

#include "data_fixture.h"

namespace {

// Runs one cycle against database 1, statement 1: prepare an INSERT (mode 1), bind arrays to its
// parameters, set how many parameter sets they hold, then execute (mode 2). The bound memory
// belongs to the test and must stay alive until the execution. Rows reads the table back over the
// same statement number, so a test calls it after its last execution.
class Parameters : public DriverTest {
  protected:
    // Texts laid out column-wise for a text parameter: `width` bytes each, their lengths beside.
    struct TextColumn {
        std::vector<char> bytes;
        std::vector<int64_t> lengths;
        int64_t width = 0;
    };
    // The width is the longest text plus one byte, so a text is followed by at least one zero
    // byte. For texts of 5, 8, 10, 5 and 0 bytes the width is 11, the buffer 55 bytes, and text i
    // starts at i * 11. The lengths leave out the padding; without them an empty text could not be
    // told from its zero bytes.
    static TextColumn Texts(const std::vector<std::string>& texts) {
        TextColumn c;
        for (const std::string& t : texts) c.width = std::max<int64_t>(c.width, t.size() + 1);
        c.bytes.assign(c.width * texts.size(), '\0');
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::memcpy(c.bytes.data() + i * c.width, texts[i].data(), texts[i].size());
            c.lengths.push_back(static_cast<int64_t>(texts[i].size()));
        }
        return c;
    }

    std::vector<std::pair<int64_t, std::string>> Rows() {
        Exec("SELECT n, v FROM t ORDER BY n");
        std::vector<std::pair<int64_t, std::string>> rows;
        // Any result but 0 ends the loop, so a failing fetch shows up as missing rows in the
        // comparison.
        while (SQL_FetchResult(1, 1, 0) == 0)
            rows.emplace_back(SQL_ResultColumnSInt(1, 1, 1), SQL_ResultColumnStr(1, 1, 2));
        return rows;
    }
};

TEST_P(Parameters, ArraysGoInAsRowsInTheirOrder) {
    MakeNumbers(0);
    const std::string insert = "INSERT INTO t (n, v) VALUES (?, ?)";
    // Bytes a statement text would have to quote or escape, and one beyond ASCII.
    const std::vector<std::string> texts = {"plain", "tab\there", "back\\slash", "caf\xc3\xa9", ""};
    TextColumn v = Texts(texts);
    // Deliberately unsorted: values paired with the wrong text, or rows numbered by position,
    // would not match the expected list.
    std::vector<int64_t> n = {5, 1, 4, 2, 3};
    // 0xffff marks a status the driver has not written; the check after the execution accepts it
    // beside SQL_PARAM_SUCCESS.
    std::vector<uint16_t> statuses(texts.size(), 0xffff);
    ASSERT_EQ(SQL_Statement(1, 1, 1, insert), 0) << Errors();
    ASSERT_EQ(SQL_BindParameter(1, 1, 1, SQL_C_SBIGINT, SQL_BIGINT, 0, n.data(), 8, nullptr), 0)
        << Errors();
    ASSERT_EQ(SQL_BindParameter(1, 1, 2, SQL_C_CHAR, SQL_VARCHAR, 40, v.bytes.data(), v.width,
                                v.lengths.data()),
              0)
        << Errors();
    ASSERT_EQ(SQL_ParameterSets(1, 1, static_cast<uint32_t>(texts.size()), statuses.data()), 0)
        << Errors();
    ASSERT_TRUE(SQL_Okay(SQL_Statement(1, 1, 2, ""))) << Errors();
    for (uint16_t s : statuses) EXPECT_TRUE(s == SQL_PARAM_SUCCESS || s == 0xffff) << s;

    // The same statement again with fewer sets sends only those.
    n[0] = 6;
    // The binding holds the address of n, not its values, so the changed n[0] is read at the next
    // execution and gives the row {6, "plain"}. Sending all five sets again would leave duplicates
    // of 1 to 4 in the table.
    ASSERT_EQ(SQL_ParameterSets(1, 1, 1, nullptr), 0) << Errors();
    ASSERT_TRUE(SQL_Okay(SQL_Statement(1, 1, 2, insert))) << Errors();

    const std::vector<std::pair<int64_t, std::string>> want = {
        {1, texts[1]}, {2, texts[3]}, {3, texts[4]}, {4, texts[2]}, {5, texts[0]}, {6, texts[0]}};
    EXPECT_EQ(Rows(), want);
}

TEST_P(Parameters, ARefusedSetIsNotSuccess) {
    Exec("DROP TABLE IF EXISTS t");
    Exec("CREATE TABLE t (n INTEGER NOT NULL, v VARCHAR(40))");
    std::vector<int64_t> n = {1, 2, 3};
    // 8 is the byte length of a value, and -1 is ODBC's SQL_NULL_DATA.
    std::vector<int64_t> nulls = {8, -1, 8};  // the second set's n is NULL
    std::vector<uint16_t> statuses(3, 0xffff);
    ASSERT_EQ(SQL_Statement(1, 1, 1, "INSERT INTO t (n) VALUES (?)"), 0) << Errors();
    ASSERT_EQ(SQL_BindParameter(1, 1, 1, SQL_C_SBIGINT, SQL_BIGINT, 0, n.data(), 8, nulls.data()),
              0);
    ASSERT_EQ(SQL_ParameterSets(1, 1, 3, statuses.data()), 0) << Errors();
    const int32_t rc = SQL_Statement(1, 1, 2, "");
    // Drivers report a refused set in different ways: the whole call fails, or it succeeds and the
    // status of that set is an error. Either will do, but an error record must exist.
    const bool refused = !SQL_Okay(rc) || statuses[1] == SQL_PARAM_ERROR;
    EXPECT_TRUE(refused) << "rc " << rc << ", status " << statuses[1];
    EXPECT_GT(SQL_ErrorCount(), 0);
}

TEST_P(Parameters, ArgumentsAreChecked) {
    int64_t n = 1;
    SQL_CloseStatement(1, 1);
    SQL_ErrorClearAll();
    EXPECT_EQ(SQL_BindParameter(1, 1, 1, SQL_C_SBIGINT, SQL_BIGINT, 0, &n, 8, nullptr),
              ODX_STMT_NOT_OPEN);
    EXPECT_EQ(SQL_ParameterSets(1, 1, 1, nullptr), ODX_STMT_NOT_OPEN);
    MakeNumbers(0);
    ASSERT_EQ(SQL_Statement(1, 1, 1, "INSERT INTO t (n) VALUES (?)"), 0) << Errors();
    EXPECT_EQ(SQL_BindParameter(1, 1, 0, SQL_C_SBIGINT, SQL_BIGINT, 0, &n, 8, nullptr),
              ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_BindParameter(1, 1, 1, SQL_C_SBIGINT, SQL_BIGINT, 0, nullptr, 8, nullptr),
              ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_ParameterSets(1, 1, 0, nullptr), ODX_BAD_PARAMETER);
    // These forms take no database or statement number; SetUp chose 1 and 1 with SQL_UseDBStmt.
    EXPECT_EQ(SQL_BindParam(1, SQL_C_SBIGINT, SQL_BIGINT, 0, &n, 8, nullptr), 0) << Errors();
    EXPECT_EQ(SQL_ParamSets(1, nullptr), 0) << Errors();
}

ODELIX_ALL_DRIVERS(Parameters);

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// The engine behind a data source and what differs between engines: the DBMS names drivers
// report, the project file's names, the schema in each engine's types and keys, the natural
// logarithm and compaction. The engines themselves run in tests/cli/cli_engines_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "project/engine.h"
#include "project/store_dialect.h"
#include "training/schema.h"

using namespace tav;

namespace {

TEST(Engines, RecognisedFromTheDbmsNameAndNamedInTheProjectFile) {
    struct Case {
        const char* dbmsName;
        Engine engine;
        const char* dbprogram;
    };
    const Case cases[] = {
        {"SQLite", Engine::Sqlite, "SQLITE"},
        {"PostgreSQL", Engine::Postgres, "POSTGRESQL"},
        {"MariaDB", Engine::Mariadb, "MARIADB"},
        {"MySQL", Engine::Mariadb, "MARIADB"},
        {"Microsoft SQL Server", Engine::Other, "OTHER"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineOfDbmsName(c.dbmsName), c.engine) << c.dbmsName;
        EXPECT_STREQ(DbProgramOf(c.engine), c.dbprogram);
        EXPECT_EQ(EngineOfDbProgram(c.dbprogram), c.engine);
    }
    EXPECT_STREQ(NaturalLogFunction(Engine::Postgres), "ln");
    EXPECT_STREQ(NaturalLogFunction(Engine::Mariadb), "log");
    EXPECT_EQ(dialect::CompactionSql(Engine::Sqlite), "VACUUM");
    EXPECT_EQ(dialect::CompactionSql(Engine::Postgres), "VACUUM ANALYZE");
    EXPECT_EQ(dialect::CompactionSql(Engine::Mariadb),
              "OPTIMIZE TABLE run1, stem, calib, trainsize");
}

std::string Joined(Engine engine) {
    std::string all;
    for (const std::string& sql : SchemaStatements(engine)) all += sql + ";\n";
    return all;
}

TEST(Engines, SchemaInEachEnginesTypesWithTheServersKeys) {
    const std::string sqlite = Joined(Engine::Sqlite);
    const std::string pg = Joined(Engine::Postgres);
    const std::string my = Joined(Engine::Mariadb);
    // SQLite gets schema.sql as it is (the template is made from it).
    EXPECT_NE(sqlite.find("v1 REAL NOT NULL DEFAULT 0"), std::string::npos);
    EXPECT_EQ(sqlite.find("UNIQUE"), std::string::npos);
    EXPECT_EQ(sqlite.find("rowid"), std::string::npos);
    struct Case {
        const std::string& text;
        const char* present[4];
    };
    const Case cases[] = {
        {pg,
         {"v1 DOUBLE PRECISION NOT NULL DEFAULT 0", "Vocab TEXT COLLATE \"C\" NOT NULL",
          "rowid BIGSERIAL",
          "CREATE UNIQUE INDEX run1_token ON run1 (Vocab, isword, isphrase, isarg)"}},
        {my,
         {"v1 DOUBLE NOT NULL DEFAULT 0", "Vocab VARCHAR(760) NOT NULL",
          "DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin",
          "CREATE UNIQUE INDEX calib_file ON calib (filen, gr)"}},
    };
    for (const Case& c : cases) {
        for (const char* part : c.present) EXPECT_NE(c.text.find(part), std::string::npos) << part;
        EXPECT_EQ(c.text.find(" REAL "), std::string::npos);
        // trainsize keeps exactly its five columns: statements read it with "Select *".
        const size_t trainsize = c.text.find("CREATE TABLE trainsize");
        ASSERT_NE(trainsize, std::string::npos);
        EXPECT_EQ(c.text.find("rowid", trainsize), std::string::npos);
    }
}

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// A project's database: the template, the registered data source, refusing to replace a
// database, the index searches of the lookups, back-up copies and compaction.
#include <sqlext.h>
#include <unistd.h>

#include <filesystem>

#include "commands/maintenance.h"
#include "project/backup.h"
#include "project/compaction.h"
#include "project/provisioning.h"
#include "store_fixture.h"

using namespace tav;

namespace {

class DatabaseTest : public StoreTest {};

TEST_F(DatabaseTest, ProvisionedDatabaseIsBlankAndOpensByItsDataSource) {
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ + "essays.db"));
    const std::string ini =
        testsupport::ReadFile(testsupport::SharedOdbcEnv().Dir() + "user-odbc.ini") +
        testsupport::ReadFile(testsupport::SharedOdbcEnv().Dir() + ".odbc.ini");
    EXPECT_NE(ini.find("[essays]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Database=" + dir_ + "essays.db"), std::string::npos) << ini;
    EXPECT_NE(ini.find("JournalMode=WAL"), std::string::npos);
    for (const char* table : {"run1", "stem", "calib"})
        EXPECT_EQ(Number(std::string("select count(*) from ") + table), 0) << table;
    EXPECT_EQ(Number("select count(*) from trainsize"), 1);
    EXPECT_EQ(Number("select g1+g2+g3+g4+g5 from trainsize"), 0);
    // The journal mode of the data source reached the connection.
    EXPECT_EQ(Texts("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(DatabaseTest, InsertedRowsReadZeroNotNullAndDivideAsReals) {
    Exec("INSERT INTO run1 (Vocab,w2,v2,IsWord,IsStop) VALUES ('apple',1, 3,1, 0)");
    EXPECT_EQ(Number("select count(*) from run1 where v1=0 and w1=0 and v3=0 and w5=0 and p1=0 "
                     "and p5=0 and sum=0 and entropy=0 and isphrase=0 and isarg=0 and keep=0"),
              1);
    EXPECT_EQ(Number("select v1+v2+v3+v4+v5 from run1"), 3);
    EXPECT_DOUBLE_EQ(Number("select 1000*(v1+v2+v3+v4+v5)/ 8 from RUN1 where ISWORD"), 375);
    EXPECT_DOUBLE_EQ(Number("select v2/2 from run1"), 1.5);
    Exec("INSERT into calib (filen, gr, isinwords) Values ('/a.txt', 1,1)");
    EXPECT_EQ(Number("select isinphrases + isinargs from calib"), 0);
}

// Every IN-list lookup of the store must search the index, not scan the table; a lookup of
// tokens of one kind is answered from the index alone.
TEST_F(DatabaseTest, LookupsSearchTheIndexes) {
    struct Case {
        const char* sql;
        const char* plan;
    };
    const Case cases[] = {
        {"SELECT Distinct Vocab FROM run1 WHERE Vocab in ('a','b','a') AND IsWord=1",
         "USING COVERING INDEX run1_token"},
        {"SELECT Distinct Vocab FROM stem WHERE Vocab in ('a','b') AND isarg=1",
         "USING COVERING INDEX stem_token"},
        {"SELECT Vocab FROM run1 WHERE Vocab IN ('a','b') AND isphrase=1",
         "USING COVERING INDEX run1_token"},
        {"Update run1 set v2= v2 +1 , w2= w2 +1 WHERE Vocab IN ('a') AND IsWord=1",
         "USING INDEX run1_token"},
        {"select isinwords from calib where gr=1 AND filen='/a.txt'", "USING INDEX"},
    };
    for (const auto& [sql, plan] : cases) {
        // Column 4 of the plan says how each table is reached.
        SQL_Statement(1, 1, 3, std::string("EXPLAIN QUERY PLAN ") + sql);
        std::string details;
        for (;;) {
            SQL_FetchResult(1, 1, 0);
            if (SQL_EndOfData(1, 1)) break;
            details += SQL_ResultColumnStr(1, 1, 4) + ";";
        }
        EXPECT_NE(details.find(plan), std::string::npos) << sql << ": " << details;
        EXPECT_EQ(details.find("SCAN run1"), std::string::npos) << details;
    }
}

TEST_F(DatabaseTest, ExistingDatabaseIsNeverReplaced) {
    Exec("Update trainsize set g1 = g1+1");
    const auto sizeBefore = std::filesystem::file_size(dir_ + "essays.db");
    EXPECT_FALSE(ProvisionDatabase());
    ASSERT_EQ(ws.Boxes().size(), 1u);
    EXPECT_EQ(ws.Boxes()[0].text.rfind("The database " + dir_ + "essays.db already exists", 0), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir_ + "essays.db"), sizeBefore);
    EXPECT_EQ(Number("select g1 from trainsize"), 1);
}

// A data source of the same name that still names another project's database stays that
// project's: the new project's database gets a name of its own, stable for its file. One whose
// database is gone may be registered anew.
TEST_F(DatabaseTest, DataSourceOfAnotherProjectIsNotTakenOver) {
    ProjectInfo other = gProject;
    other.path2root = dir_ + "other/";
    std::filesystem::create_directories(other.path2root);
    ASSERT_TRUE(ProvisionDatabase(other)) << (ws.Boxes().empty() ? "" : ws.Boxes()[0].text);
    EXPECT_TRUE(ws.Boxes().empty());
    EXPECT_EQ(RegisteredDatabase("essays"), dir_ + "essays.db");
    const std::string own = SuffixedSourceName(other);
    EXPECT_EQ(own.size(), std::string("essays-1a2b3c4d").size()) << own;
    EXPECT_EQ(own.rfind("essays-", 0), 0u) << own;
    EXPECT_EQ(own, SuffixedSourceName(other));
    EXPECT_NE(own, SuffixedSourceName(gProject));
    EXPECT_EQ(RegisteredDatabase(own), other.path2root + "essays.db");
    EXPECT_EQ(ProjectSource(other), own);
    EXPECT_EQ(ProjectSource(gProject), "essays");
    // A long short name is cut so that the suffixed name stays a data source name.
    other.sname = std::string(40, 'x');
    EXPECT_EQ(SuffixedSourceName(other).size(), 32u);

    other.sname = "spare";
    ASSERT_TRUE(ProvisionDatabase(other));
    std::filesystem::remove(other.path2root + "spare.db");
    other.path2root = dir_;
    ASSERT_TRUE(ProvisionDatabase(other));
    EXPECT_EQ(RegisteredDatabase("spare"), dir_ + "spare.db");
}

TEST_F(DatabaseTest, NamesThatCannotBeDataSourcesAreRefused) {
    for (const char* name : {"", "a;b", "x]y", "../up", "dsn=x", " lead"}) {
        EXPECT_FALSE(IsUsableSourceName(name)) << name;
    }
    for (const char* name : {"essays", "Essays 2026", "caf\xe9", "a-b_c.d"}) {
        EXPECT_TRUE(IsUsableSourceName(name)) << name;
    }
    ProjectInfo p = gProject;
    p.sname = "a;DRIVER=x";
    EXPECT_FALSE(ProvisionDatabase(p));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "a;DRIVER=x.db"));
}

TEST_F(DatabaseTest, TemplateIsFoundInTheCurrentFolderFirst) {
    EXPECT_EQ(FindTemplate(), std::string(TAVOLIN_BUILD_DATA_DIR) + "/blank.db");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    testsupport::WriteFile(dir_ + "blank.db", "");
    EXPECT_EQ(FindTemplate(), "blank.db");
    std::filesystem::current_path(cwd);
}

TEST_F(DatabaseTest, BackupTakesTheNextFreeNumber) {
    testsupport::WriteFile(dir_ + "essays0.db", "old");
    testsupport::WriteFile(dir_ + "essays1.db", "old");
    Exec("Update trainsize set g2 = g2+1");  // lives in the write-ahead log until checkpointed
    ws.QueueAnswer(kIdYes);
    EXPECT_EQ(OfferBackup(), kIdYes);
    const std::string copy = dir_ + "essays2.db";
    ASSERT_EQ(ws.Boxes().size(), 2u);
    EXPECT_EQ(ws.Boxes()[0].text, "Do you want to quickly back-up the database before proceeding?");
    EXPECT_EQ(ws.Boxes()[0].title, "Checking");
    EXPECT_EQ(ws.Boxes()[1].text, "Backed up as \r\n" + copy);
    EXPECT_NE(testsupport::ReadFile(dir_ + "essays.log").find(" Database backed up as " + copy),
              std::string::npos);
    // The copy holds the committed change.
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(2, testsupport::OdbcEnv::SqliteConnect(copy), prompt), 1);
    SQL_Statement(2, 1, 3, "select g2 from trainsize");
    SQL_FetchResult(2, 1, 0);
    EXPECT_EQ(SQL_ResultColumnFloat(2, 1, 1), 1);
    SQL_CloseDatabase(2);

    for (int answer : {kIdNo, kIdCancel}) {
        ws.QueueAnswer(answer);
        EXPECT_EQ(OfferBackup(), answer);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ + "essays3.db"));
}

// The engine makes the copy as one read through the project's connection. Another connection
// in a transaction that began before the project's last commit keeps the write-ahead log from
// being folded into the file: a copy of the file would miss that commit, the engine's copy has
// it, and leaves out what the other connection has not committed.
TEST_F(DatabaseTest, BackupWhileASecondConnectionIsInATransaction) {
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(2, testsupport::OdbcEnv::SqliteConnect(dir_ + "essays.db"), prompt),
              1);
    ASSERT_EQ(SQL_SetDatabaseAttribUInt(2, SQL_ATTR_AUTOCOMMIT, 0), 0);
    ASSERT_LE(SQL_Statement(2, 1, 3, "select count(*) from calib"), 1);
    SQL_FetchResult(2, 1, 0);
    Exec("Update trainsize set g2 = g2+1");
    ws.QueueAnswer(kIdYes);
    EXPECT_EQ(OfferBackup(), kIdYes);
    ASSERT_LE(SQL_EndTransaction(2, SQL_COMMIT), 1);
    ASSERT_LE(SQL_Statement(2, 1, 3, "insert into calib (filen, gr) values ('/unfinished', 1)"), 1);
    ws.QueueAnswer(kIdYes);
    EXPECT_EQ(OfferBackup(), kIdYes);
    ASSERT_LE(SQL_EndTransaction(2, SQL_COMMIT), 1);
    SQL_CloseDatabase(2);

    for (const std::string copy : {"essays0.db", "essays1.db"}) {
        ASSERT_LE(SQL_OpenDatabase(2, testsupport::OdbcEnv::SqliteConnect(dir_ + copy), prompt), 1);
        for (const auto& [sql, expected] :
             {std::pair<const char*, double>{"select g2 from trainsize", 1},
              {"select count(*) from calib", 0}}) {
            SQL_Statement(2, 1, 3, sql);
            SQL_FetchResult(2, 1, 0);
            EXPECT_EQ(SQL_ResultColumnFloat(2, 1, 1), expected) << copy << ": " << sql;
        }
        SQL_CloseDatabase(2);
    }
    EXPECT_EQ(Number("select count(*) from calib"), 1);  // the second connection's row, committed
}

// A back-up the user asked for that cannot be made stops the command that wanted it.
TEST_F(DatabaseTest, FailedBackupCancels) {
    Exec("INSERT INTO run1 (Vocab,IsWord) VALUES ('apple',1)");
    gProject.path2root = dir_ + "no such folder/";
    ws.QueueAnswer(kIdOk);   // erase: are you sure
    ws.QueueAnswer(kIdYes);  // back up first
    EXPECT_FALSE(EraseDatabase());
    EXPECT_EQ(ws.Boxes().back().text, "The database could not be backed up:\r\n" + dir_ +
                                          "no such folder/essays0.db\r\nNothing was changed.");
    EXPECT_EQ(Number("select count(*) from run1"), 1);
}

TEST_F(DatabaseTest, CompactionRunsThroughTheConnection) {
    Exec("INSERT INTO run1 (Vocab,IsWord) VALUES ('apple',1)");
    EXPECT_TRUE(CompactDatabase());
    EXPECT_EQ(Number("select count(*) from run1"), 1);
}

}  // namespace

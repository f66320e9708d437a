// SPDX-License-Identifier: Apache-2.0
// Training runs and untraining over real folders: what is selected, what is recorded in calib,
// the messages and report lines, cancelling, and awkward files and file names.
#include "training/training_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include "project/project_file.h"
#include "project/store_sql.h"
#include "store_fixture.h"
#include "training/essay_digest.h"
#include "training/store_upgrade.h"
#include "training/untrain_files.h"
#include "ui/progress.h"

using namespace tav;

namespace {

class TrainingTest : public StoreTest {
  protected:
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : ws.Boxes()) texts.push_back(box.text);
        return texts;
    }
    std::vector<std::string> Calib() {
        return Texts(
            "select filen || '|' || gr || isinwords || isinphrases || isinargs from calib "
            "order by filen");
    }
    std::string Log() { return testsupport::ReadFile(dir_ + "essays.log"); }
};

TEST_F(TrainingTest, TrainingWordsTwiceSelectsNothingTheSecondTime) {
    Essay(1, "a.txt", "apple pear apple");
    Essay(1, "b.txt", "apple banana");
    Essay(2, "c.txt", "cherry plum cherry");
    TrainKind(kWord);
    EXPECT_EQ(ws.PaneText(),
              "\r\nTraining group 1 words 2 files completed\r\n"
              "\r\nTraining group 2 words 1 files completed\r\n");
    EXPECT_EQ(Counts("run1", "apple"), "3.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("stem", "cherri"), "0.0 2.0 / 0.0 1.0 / 0");
    EXPECT_EQ(Texts("select g1 || ',' || g2 from trainsize")[0], "2.0,1.0");
    const std::string t1 = dir_ + "t1/", t2 = dir_ + "t2/";
    EXPECT_EQ(Calib(),
              (std::vector<std::string>{t1 + "a.txt|1100", t1 + "b.txt|1100", t2 + "c.txt|2100"}));
    EXPECT_TRUE(BoxTexts().empty());

    const std::string before = Dump();
    ws.PaneSetText("");
    TrainKind(kWord);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"All files in group 1 directory have been read",
                                        "All files in group 2 directory have been read"}));
    EXPECT_EQ(ws.PaneText(),
              "\r\nTraining group 1 words 0 files completed\r\n"
              "\r\nTraining group 2 words 0 files completed\r\n");
    const std::string log = Log();
    EXPECT_TRUE(std::regex_search(
        log, std::regex(
                 "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Training group 1 words started\r\n")))
        << log;
    EXPECT_NE(log.find(" Training group 1 words 2 files\r\n"), std::string::npos);
    EXPECT_NE(log.find(" Training group 2 words aborted - all files have been read\r\n"),
              std::string::npos);
}

TEST_F(TrainingTest, PhrasesBeforeWordsReadNothing) {
    Essay(1, "a.txt", "apple pear apple");
    TrainKind(kPhrase);
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(Number("select count(*) from run1"), 0);
    EXPECT_TRUE(Calib().empty());

    TrainKind(kWord);
    TrainKind(kPhrase);
    EXPECT_EQ(Counts("run1", "apple pear", "isphrase"), "1.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Calib(), std::vector<std::string>{dir_ + "t1/a.txt|1110"});
}

// Arguments need the words' frequencies, which the run brings up to date first.
TEST_F(TrainingTest, ArgumentsAfterWords) {
    Essay(1, "a.txt", "apple pear apple");
    Essay(2, "b.txt", "apple plum");
    TrainKind(kWord);
    TrainKind(kArgument);
    EXPECT_GT(Number("select sum from run1 where Vocab='apple'"), 20);
    EXPECT_GT(Number("select sum from stem where Vocab='appl'"), 20);
    EXPECT_EQ(Number("select count(*) from run1 where isarg=1 and v1=1 and w1=1"), 1);
    EXPECT_EQ(Number("select count(*) from run1 where isarg=1 and v2=1 and w2=1"), 1);
    EXPECT_EQ(Number("select count(*) from stem where isarg=1"), 2);
    EXPECT_EQ(Calib(), (std::vector<std::string>{dir_ + "t1/a.txt|1101", dir_ + "t2/b.txt|2101"}));
}

TEST_F(TrainingTest, CancelStopsTheGroupAfterTheCurrentFileAndGoesOn) {
    for (int i = 0; i < 5; ++i) Essay(1, "e" + std::to_string(i) + ".txt", "apple pear");
    Essay(2, "f.txt", "cherry plum");
    ws.onPump = [](HeadlessWindowSystem& w) {
        const int32_t h = w.LastProgressHandle();
        const auto* window = w.Progress(h);
        if (window && window->caption.rfind("Reading files - ", 0) == 0 &&
            window->status.rfind("Working on file 3 of  5 in set 1 of 2", 0) == 0) {
            w.PressCancel(h);
        }
    };
    TrainKind(kWord);
    // The cancelled group says how far it came, never that it completed; a box says it once the
    // run is over.
    EXPECT_EQ(ws.PaneText(),
              "\r\nTraining group 1 words stopped after 2 of 5 files\r\n"
              "\r\nTraining group 2 words 1 files completed\r\n");
    EXPECT_NE(Log().find(" Training group 1 words stopped after 2 of 5 files\r\n"),
              std::string::npos);
    EXPECT_EQ(Log().find("Training group 1 words 2 files completed"), std::string::npos);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Training group 1 words stopped after 2 of 5 files"});
    EXPECT_EQ(Calib().size(), 3u);
    EXPECT_EQ(Counts("run1", "apple"), "2.0 0.0 / 2.0 0.0 / 0");

    // The next run continues where the cancelled one stopped.
    ws.onPump = nullptr;
    TrainKind(kWord);
    EXPECT_EQ(Counts("run1", "apple"), "5.0 0.0 / 5.0 0.0 / 0");
}

// Cancel while the listing is checked: nothing of the group is read, its line says so, and the
// next group goes on.
TEST_F(TrainingTest, CancelWhileCheckingSkipsTheWholeGroup) {
    Essay(1, "a.txt", "apple pear");
    Essay(1, "b.txt", "apple plum");
    Essay(2, "c.txt", "cherry plum");
    ws.onPump = [](HeadlessWindowSystem& w) {
        const int32_t h = w.LastProgressHandle();
        const auto* window = w.Progress(h);
        if (window && window->status.rfind("Checking file 2 of  2 in set 1 of 2", 0) == 0) {
            w.PressCancel(h);
        }
    };
    TrainKind(kWord);
    EXPECT_EQ(ws.PaneText(),
              "\r\nTraining group 1 words stopped after 0 of 2 files\r\n"
              "\r\nTraining group 2 words 1 files completed\r\n");
    EXPECT_EQ(Calib(), std::vector<std::string>{dir_ + "t2/c.txt|2100"});
    EXPECT_EQ(Number("select g1 from trainsize"), 0);
    EXPECT_EQ(Log().find("Training group 1 words 0 files"), std::string::npos);
}

// Stop all ends the whole run after the current file: the group says how far it came, the
// groups after it are not started, and no box asks for an answer.
TEST_F(TrainingTest, StopAllEndsTheRunAfterTheCurrentFile) {
    for (int i = 0; i < 4; ++i) Essay(1, "e" + std::to_string(i) + ".txt", "apple pear");
    Essay(2, "f.txt", "cherry plum");
    ws.onPump = [](HeadlessWindowSystem& w) {
        const int32_t h = w.LastProgressHandle();
        const auto* window = w.Progress(h);
        if (window && window->status.rfind("Working on file 2 of  4 in set 1 of 2", 0) == 0) {
            w.PressStopAll(h);
        }
    };
    EXPECT_FALSE(TrainKind(kWord));
    EXPECT_EQ(ws.PaneText(),
              "\r\nTraining group 1 words stopped after 1 of 4 files\r\n"
              "Training words stopped before group 2 of 2\r\n");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Calib(), std::vector<std::string>{dir_ + "t1/e0.txt|1100"});
    EXPECT_EQ(Number("select g2 from trainsize"), 0);
    EXPECT_NE(Log().find(" Training words stopped before group 2 of 2\r\n"), std::string::npos);
    ws.onPump = nullptr;
    RequestStop(false);
}

// Short, empty and unreadable files are read but never recorded, so every run offers them again.
TEST_F(TrainingTest, FilesWithoutTextAreReadButNeverRecorded) {
    Essay(1, "five.txt", "  apple  ");
    Essay(1, "empty.txt", "");
    Essay(1, "six.txt", "apples");
    const std::string locked = Essay(1, "locked.txt", "locked essay text");
    ::chmod(locked.c_str(), 0);
    const bool canRead = ::access(locked.c_str(), R_OK) == 0;  // root reads anything
    TrainKind(kWord);
    std::vector<std::string> expected{dir_ + "t1/six.txt|1100"};
    if (canRead) expected.insert(expected.begin(), dir_ + "t1/locked.txt|1100");
    EXPECT_EQ(Calib(), expected);
    EXPECT_NE(ws.PaneText().find("Training group 1 words 4 files completed"), std::string::npos);
    ws.PaneSetText("");
    TrainKind(kWord);
    EXPECT_NE(ws.PaneText().find(canRead ? "group 1 words 2 files" : "group 1 words 3 files"),
              std::string::npos);
    EXPECT_EQ(Number("select g1 from trainsize"), canRead ? 2 : 1);
}

// Single quotes, blanks (a trailing one too) and bytes from 0x80 in names are stored unchanged
// and found again, so no run counts them twice.
TEST_F(TrainingTest, AwkwardFileNamesAreStoredAndFoundAgain) {
    const std::vector<std::string> names{"it's here.txt", "caf\xe9 \xff.txt", "'';--.txt",
                                         "blank at the end.txt ", " blank first.txt"};
    for (const std::string& name : names) Essay(1, name, "apple pear");
    TrainKind(kWord);
    const auto calib = Texts("select filen from calib order by filen");
    ASSERT_EQ(calib.size(), names.size());
    for (const std::string& name : names) {
        EXPECT_EQ(Number("select count(*) from calib where filen='" +
                         QuotedPath(dir_ + "t1/" + name) + "'"),
                  1)
            << name;
    }
    const std::string before = Dump();
    TrainKind(kWord);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Counts("run1", "apple"), "5.0 0.0 / 5.0 0.0 / 0");
}

// A run reads the calib rows of many files at once; every file is still judged by its own row,
// also where one read ends and the next begins.
TEST_F(TrainingTest, ManyFilesAreEachJudgedByTheirOwnRecord) {
    constexpr int kFiles = 700;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "e%03d.txt", i);
        paths.push_back(Essay(1, name, "apple pear"));
    }
    TrainKind(kWord);
    EXPECT_EQ(Number("select g1 from trainsize"), kFiles);
    EXPECT_EQ(Number("select count(*) from calib where isinwords=1 and isinphrases=0"), kFiles);
    // Every third file has its phrases counted already; the run counts only the others.
    int counted = 0;
    for (int i = 0; i < kFiles; ++i) {
        if (i % 3 == 0) {
            Exec("update calib set isinphrases=1 where filen='" + paths[i] + "'");
        } else {
            ++counted;
        }
    }
    ws.PaneSetText("");
    TrainKind(kPhrase);
    EXPECT_EQ(Counts("run1", "apple pear", "isphrase"),
              std::to_string(counted) + ".0 0.0 / " + std::to_string(counted) + ".0 0.0 / 0");
    EXPECT_EQ(Number("select count(*) from calib where isinphrases=1"), kFiles);
    EXPECT_EQ(Number("select count(*) from calib"), kFiles);
    const std::string before = Dump();
    TrainKind(kPhrase);
    TrainKind(kWord);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TrainingTest, BinaryFilesCountTheirTextOnce) {
    const char blob[] = "header\0\0\x01\x02 payload\0data words words";
    Essay(1, "blob.bin", std::string(blob, sizeof blob - 1));
    TrainKind(kWord);
    TrainKind(kWord);
    EXPECT_EQ(Counts("run1", "words"), "2.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Number("select count(*) from run1 where instr(Vocab, char(0)) > 0"), 0);
    EXPECT_EQ(Calib().size(), 1u);
}

TEST_F(TrainingTest, MissingAndEmptyFoldersAreReported) {
    testsupport::RemoveTree(gProject.path2train[1]);
    TrainKind(kWord);
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[0], "Training group 1 words skipped: the training folder " + dir_ +
                                 "t1/ cannot be read.");
    EXPECT_EQ(BoxTexts()[1], "Training group 2 words skipped: the training folder " + dir_ +
                                 "t2/ holds no essay.");
    EXPECT_EQ(ws.PaneText(),
              "\r\nTraining group 1 words 0 files completed\r\n"
              "\r\nTraining group 2 words 0 files completed\r\n");
}

TEST_F(TrainingTest, UntrainingTakesEverythingOutAndTrainingOffersTheFileAgain) {
    const std::string a = Essay(1, "a.txt", "apple pear apple");
    Essay(1, "b.txt", "apple banana");
    TrainKind(kWord);
    const std::string wordsOnly = Dump();
    TrainKind(kPhrase);
    const std::string b = dir_ + "t1/b.txt";
    Exec("insert into calib (filen, gr, isinwords) values ('" + b + "x', 1, 0)");

    ws.PaneSetText("");
    // Only the trained essay is taken out, and only it is counted.
    UntrainFiles({"  " + a, "  " + b + "x", "  /no/such/file"});
    EXPECT_EQ(BoxTexts().back(), "Done removing 1 files.");
    EXPECT_EQ(ws.PaneText(), "\r\n 1 files removed\r\n");
    EXPECT_EQ(Counts("run1", "apple"), "1.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "apple pear", "isphrase"), "0.0 0.0 / 0.0 0.0 / 0");
    EXPECT_EQ(Counts("stem", "appl"), "1.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Number("select g1 from trainsize"), 1);
    EXPECT_NE(Log().find(" Remove files started 3 files flagged\r\n"), std::string::npos);
    EXPECT_NE(Log().find(" Done removing 1 files\r\n"), std::string::npos);

    // Trained again, the tables are as after the first words run, with the pair rows at zero.
    TrainKind(kWord);
    Exec("delete from run1 where isphrase=1");
    Exec("delete from stem where isphrase=1");
    Exec("update calib set isinphrases=0");
    Exec("delete from calib where filen='" + b + "x'");
    EXPECT_EQ(Dump(), wordsOnly);
}

TEST_F(TrainingTest, UntrainingCancelAfterTheFirstFileAndAnEmptyList) {
    const std::string a = Essay(1, "a.txt", "apple one");
    const std::string b = Essay(1, "b.txt", "apple two");
    const std::string c = Essay(1, "c.txt", "apple three");
    TrainKind(kWord);
    ws.PaneSetText("");
    ws.onPump = [](HeadlessWindowSystem& w) {
        const int32_t h = w.LastProgressHandle();
        const auto* window = w.Progress(h);
        if (window && window->status.rfind("Working on file 2 of  3", 0) == 0) w.PressCancel(h);
    };
    UntrainFiles({"  " + a, "  " + b, "  " + c});
    EXPECT_EQ(BoxTexts().back(), "Done removing 1 files.");
    EXPECT_EQ(ws.PaneText(), "\r\n 1 files removed\r\n");
    EXPECT_EQ(Counts("run1", "apple"), "2.0 0.0 / 2.0 0.0 / 0");

    ws.onPump = nullptr;
    UntrainFiles({});
    EXPECT_EQ(BoxTexts().back(), "Done removing 0 files.");
}

// calib keeps the digest of what was counted; an essay whose bytes changed since is refused,
// named, and keeps its counts, while unchanged ones go.
TEST_F(TrainingTest, AnEditedEssayIsNotUntrained) {
    SetGroups(1);  // a group without essays would make the training incomplete
    const std::string a = Essay(1, "a.txt", "apple pear apple");
    const std::string b = Essay(1, "b.txt", "cherry plum");
    EXPECT_TRUE(TrainKind(kWord));
    EXPECT_EQ(Texts("select digest from calib where filen='" + a + "'"),
              std::vector<std::string>{EssayDigest("apple pear apple")});
    testsupport::WriteFile(a, "apple pear apple banana");
    const std::string before = Dump();
    EXPECT_FALSE(UntrainFiles({"  " + a}));
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(ws.PaneText().find("Not removed (changed since it was trained): " + a),
              std::string::npos);
    EXPECT_TRUE(UntrainFiles({"  " + b}));
    EXPECT_EQ(Number("select g1 from trainsize"), 1);
}

// Phrases of an essay edited after its words were counted would come from another text: the
// essay is passed over, named, and keeps only its words.
TEST_F(TrainingTest, PhrasesOfAnEditedEssayAreNotCounted) {
    SetGroups(1);  // a group without essays would make the training incomplete
    const std::string a = Essay(1, "a.txt", "apple pear plum cherry");
    EXPECT_TRUE(TrainKind(kWord));
    testsupport::WriteFile(a, "apple pear plum cherry banana");
    const std::string before = Dump();
    ws.PaneSetText("");
    EXPECT_FALSE(TrainKind(kPhrase));
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(ws.PaneText().find("Not read (changed since its words were trained): " + a),
              std::string::npos)
        << ws.PaneText();
}

// A database made before calib kept digests gets the column when it is opened; its essays,
// trained without one, are still taken out.
TEST_F(TrainingTest, OldDatabaseIsUpgradedAndItsEssaysUntrained) {
    const std::string a = Essay(1, "a.txt", "apple pear");
    TrainKind(kWord);
    Exec("ALTER TABLE calib DROP COLUMN digest");
    EXPECT_TRUE(UpgradeStore());
    EXPECT_EQ(Texts("select digest from calib"), std::vector<std::string>{""});
    EXPECT_TRUE(UpgradeStore());  // once is enough
    EXPECT_TRUE(UntrainFiles({"  " + a}));
    EXPECT_EQ(Number("select g1 from trainsize"), 0);
}

// A database whose token tables were indexed on the token alone gets the index on the token and
// its kinds when opened, in place of the old one, and training goes on adding to the same rows.
TEST_F(TrainingTest, OldTokenIndexIsReplacedWhenOpened) {
    Essay(1, "a.txt", "apple pear apple");
    TrainKind(kWord);
    const std::string indexes =
        "select name from sqlite_master where type='index' and "
        "tbl_name in ('run1','stem') order by name";
    const std::vector<std::string> current = {"run1_token", "stem_token"};
    ASSERT_EQ(Texts(indexes), current);
    Exec("DROP INDEX run1_token");
    Exec("DROP INDEX stem_token");
    Exec("CREATE INDEX run1_vocab ON run1 (Vocab)");
    Exec("CREATE INDEX stem_vocab ON stem (Vocab)");
    EXPECT_TRUE(UpgradeStore());
    EXPECT_EQ(Texts(indexes), current);
    EXPECT_TRUE(UpgradeStore());  // once is enough
    EXPECT_EQ(Texts(indexes), current);
    Essay(1, "b.txt", "pear plum");
    TrainKind(kWord);
    EXPECT_EQ(Texts("select Vocab||':'||v1||','||w1 from run1 order by rowid"),
              (std::vector<std::string>{"apple:2.0,1.0", "pear:2.0,2.0", "plum:1.0,1.0"}));
}

// A file that cannot be read any more keeps its counts and its calib flags: clearing them
// would count it twice when it is trained again.
TEST_F(TrainingTest, UnreadableFileStaysTrained) {
    const std::string a = Essay(1, "a.txt", "apple pear");
    TrainKind(kWord);
    const std::string before = Dump();
    std::remove(a.c_str());
    UntrainFiles({"  " + a});
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(ws.PaneText().find("Not removed (cannot be read or stored): " + a),
              std::string::npos);
}

}  // namespace

namespace {

// A database that refuses a batch: at its COMMIT (a deferred constraint that the batch's calib
// insert breaks), or at a statement (the database may not grow: a full disk). The run stops,
// says why, and leaves nothing of the batch; once the fault is gone, training again gives the
// tables of a run that never failed.
struct RefusalCase {
    const char* name;
    std::vector<std::string> fault;
    std::vector<std::string> mend;
    const char* reason;
};

class RefusedBatchTest : public TrainingTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedBatchTest, StopsSaysWhyAndLeavesNothingOfTheBatch) {
    // Enough new words that the tables must grow by many pages.
    for (int i = 0; i < 4; ++i) {
        std::string text = "apple pear plum";
        for (int w = 0; w < 1500; ++w) text += " word" + std::to_string(i * 1500 + w);
        Essay(1, "e" + std::to_string(i) + ".txt", text);
    }
    Essay(2, "f.txt", "cherry plum cherry");
    TrainKind(kWord);
    const std::string expected = Dump();
    Exec("delete from run1");
    Exec("delete from stem");
    Exec("delete from calib");
    Exec("update trainsize set g1=0, g2=0");
    Exec("vacuum");
    const std::string empty = Dump();
    ws.PaneSetText("");

    for (const std::string& sql : GetParam().fault) Exec(sql);
    EXPECT_FALSE(TrainKind(kWord));
    EXPECT_EQ(Dump(), empty);
    ASSERT_FALSE(BoxTexts().empty());
    const std::string box = BoxTexts().back();
    EXPECT_EQ(
        box.rfind("Training group 1 words stopped: the database did not store the changes (", 0),
        0u)
        << box;
    EXPECT_NE(box.find(GetParam().reason), std::string::npos) << box;
    EXPECT_NE(ws.PaneText().find(box), std::string::npos);
    EXPECT_NE(Log().find(box), std::string::npos);
    // Group 2 was not started.
    EXPECT_EQ(ws.PaneText().find("group 2"), std::string::npos);

    for (const std::string& sql : GetParam().mend) Exec(sql);
    EXPECT_TRUE(TrainKind(kWord));
    EXPECT_EQ(Dump(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedBatchTest,
    ::testing::Values(
        RefusalCase{"Commit",
                    {"PRAGMA foreign_keys=ON", "create table parent (id INTEGER PRIMARY KEY)",
                     "create table child (pid INTEGER REFERENCES parent(id) DEFERRABLE "
                     "INITIALLY DEFERRED)",
                     "create trigger poison after insert on calib begin insert into child "
                     "values (1); end"},
                    {"drop trigger poison"},
                    "FOREIGN KEY"},
        RefusalCase{"DiskFull",
                    {"PRAGMA max_page_count = 1"},  // as few as it holds now
                    {"PRAGMA max_page_count = 1073741823"},
                    "full"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace

// SPDX-License-Identifier: Apache-2.0
// The project file: what the writer produces, what the reader accepts, and folder normalisation.
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "project/project_info.h"
#include "support/odbc_env.h"
#include "ui/headless_window_system.h"

using namespace tav;

namespace {

// Gives each test a fresh temporary folder and a headless window layer that collects message
// boxes. File names are appended straight to dir, so it has to end in a slash.
class ProjectFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("tavolin-project-");
        SetWindowSystem(&ws);
    }
    void TearDown() override {
        // The layer is unset while ws still exists, because ws is a member that dies with the
        // fixture and a later test must not reach it.
        SetWindowSystem(nullptr);
        testsupport::RemoveTree(dir);
    }
    // Writes the text to p.tvl and parses it over start. Since start is a copy, the caller's
    // project stays as it was and can serve as the starting point for many reads.
    ProjectInfo Read(const std::string& text, ProjectInfo start = ProjectInfo{}) {
        testsupport::WriteFile(dir + "p.tvl", text);
        EXPECT_TRUE(ReadProjectFile(dir + "p.tvl", start));
        return start;
    }
    std::string dir;
    HeadlessWindowSystem ws;
};

TEST_F(ProjectFileTest, WritesTheLinesInOrderAndReadsThemBack) {
    ProjectInfo p;
    ResetGroups(p, 3);
    p.dbprogram = "SQLITE";
    p.sname = "essays";
    p.path2root = dir;
    p.path2new = dir + "new/";
    // Groups count from 1, so index 0 of the folder and prior lists is not filled here.
    for (int g = 1; g <= 3; ++g) {
        p.path2train[g] = dir + "t" + std::to_string(g);  // entered without the slash
        p.path2trial[g] = dir + "r" + std::to_string(g) + "/";
        p.priors[g] = 1.0 / 3;
    }
    p.common = 1000;
    p.rare = 30;
    p.lowinfo = 0.3;
    // Writing also changes p: its group folders are normalised and created on disk, which the
    // checks after the file comparison rely on.
    ASSERT_TRUE(WriteProjectFile(p));

    // Folders below the project folder are written relative to it, so the project can move.
    std::string expected =
        "incats= 3\r\ndbprogram=SQLITE\r\nsname=essays\r\npath2root=./\r\npath2msa=\r\n"
        "path2new=new/\r\n";
    // The file keeps a folder as it was entered, t1 without a slash and r1/ with one, although p
    // itself holds t1/ after the call. Priors go out with fifteen digits and no leading zero.
    for (int g = 1; g <= 3; ++g) {
        const std::string d = std::to_string(g);
        expected += "path2train" + d + "=t" + d + "\r\npath2trial" + d + "=r" + d + "/\r\npriors" +
                    d + "=.333333333333333\r\n";
    }
    expected += "common= 1000\r\nrare= 30\r\nlowinfo= .3\r\nwkeep= 0\r\n\r\n";
    EXPECT_EQ(testsupport::ReadFile(dir + "essays.tvl"), expected);
    // The group folders are held normalised and exist now.
    EXPECT_EQ(p.path2train[2], dir + "t2/");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "t2"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "r3"));

    ProjectInfo back;
    ASSERT_TRUE(ReadProjectFile(dir + "essays.tvl", back));
    EXPECT_EQ(back.incats, 3);
    EXPECT_EQ(back.sname, "essays");
    EXPECT_EQ(back.path2root, dir);  // taken from the project file's own folder
    EXPECT_EQ(back.path2new, dir + "new/");
    EXPECT_EQ(back.path2train[1], dir + "t1");  // as the file holds it
    EXPECT_EQ(back.path2trial[3], dir + "r3/");
    // The comparison is with the fifteen-digit text, not with 1.0 / 3. The two differ by about
    // 3.3e-16, which is six steps of a double at that size, while EXPECT_DOUBLE_EQ allows four.
    EXPECT_DOUBLE_EQ(back.priors[2], 0.333333333333333);
    EXPECT_EQ(back.rare, 30);
    EXPECT_EQ(back.lowinfo, 0.3);
}

// One text and the values expected after reading it over an open project; train1 and prior2 belong
// to groups 1 and 2.
struct ReadCase {
    const char* name;
    const char* text;
    int incats;
    const char* train1;
    double prior2;
    double common, rare, lowinfo;
    int wkeep;
};

// The default lowinfo is the single-precision 0.3, about 0.3000000119, and the comparison is
// exact, so a plain 0.3 would fail. The incats line clears the groups, hence group keys above it
// are lost. A line with a second equals sign is dropped, a rare of 0 becomes 40, .5x reads as .5,
// and 9 groups give an incats of 0.
const ReadCase kReadCases[] = {
    {"defaults", "incats=2\r\n", 2, "", 0, 1000, 40, static_cast<double>(0.3f), 0},
    {"zero rare", "incats= 2\r\nrare= 0\r\ncommon=500\r\n", 2, "", 0, 500, 40,
     static_cast<double>(0.3f), 0},
    {"groups before incats", "path2train1=/a/\r\npriors2=.5\r\nincats= 2\r\n", 2, "", 0, 1000, 40,
     static_cast<double>(0.3f), 0},
    {"equals inside a path", "incats= 2\r\npath2train1=/a=b/\r\npriors2=.5\r\n", 2, "", .5, 1000,
     40, static_cast<double>(0.3f), 0},
    {"upper-case keys", "INCATS= 2\r\nPATH2TRAIN1= /up/ \r\nPriors2=.25\r\nWKEEP= 1\r\n", 2, "/up/",
     .25, 1000, 40, static_cast<double>(0.3f), 1},
    {"junk lines and a group beyond incats",
     "garbage\r\n\r\n=\r\nincats= 2\r\npath2train3=/c/\r\npriors9=1\r\nrare=abc\r\nlowinfo=.5x\n",
     2, "", 0, 1000, 40, .5, 0},
    {"byte-order mark", "\xEF\xBB\xBFincats= 2\r\npriors2=.5\r\n", 2, "", .5, 1000, 40,
     static_cast<double>(0.3f), 0},
    {"too many groups", "incats= 9\r\n", 0, "", 0, 1000, 40, static_cast<double>(0.3f), 0},
};

TEST_F(ProjectFileTest, ReaderCases) {
    // Read over an open project of three groups, as opening another project does.
    ProjectInfo open;
    ResetGroups(open, 3);
    // The old folder must not survive: each text has an incats line, so a case that sets no usable
    // folder for group 1 expects an empty one.
    open.path2train[1] = "/old/";
    for (const ReadCase& c : kReadCases) {
        const ProjectInfo p = Read(c.text, open);
        EXPECT_EQ(p.incats, c.incats) << c.name;
        // The case with too many groups ends with incats 0 and has no group values to compare.
        if (p.incats >= 2) {
            EXPECT_EQ(p.path2train[1], c.train1) << c.name;
            EXPECT_EQ(p.priors[2], c.prior2) << c.name;
        }
        EXPECT_EQ(p.common, c.common) << c.name;
        EXPECT_EQ(p.rare, c.rare) << c.name;
        EXPECT_EQ(p.lowinfo, c.lowinfo) << c.name;
        EXPECT_EQ(p.wkeep, c.wkeep) << c.name;
    }
}

TEST_F(ProjectFileTest, ValuesTheFileCanHold) {
    // Inner blanks, separators other than the equals sign and bytes that are not valid UTF-8 are
    // all accepted, and so is an empty value.
    for (const std::string value : {"", "/essays/group 1/", "caf\xe9/", "a;b,c'd/"}) {
        EXPECT_TRUE(ProjectFileCanHold(value)) << value;
    }
    // These would not survive a round trip: a second equals sign drops the line, a line break ends
    // it, and outer blanks are trimmed on reading. The string with a zero byte needs its explicit
    // length of 5, or it would stop at "/a".
    for (const std::string& value :
         std::vector<std::string>{"/a=b/", "/a\nb/", "/a\rb/", std::string("/a\0b/", 5), " /lead/",
                                  "/trail/ ", "/tab/\t"}) {
        EXPECT_FALSE(ProjectFileCanHold(value)) << value;
    }
}

TEST_F(ProjectFileTest, MissingFileLeavesTheProjectAloneAndKeysCarryOver) {
    ProjectInfo p;
    p.sname = "old";
    p.rare = 7;
    EXPECT_FALSE(ReadProjectFile(dir + "none.tvl", p));
    EXPECT_EQ(p.sname, "old");
    EXPECT_EQ(p.rare, 7);
    // This text has no incats line, so nothing is reset and only rare changes, from 7 to 5.
    p = Read("rare=5\r\n", p);
    EXPECT_EQ(p.sname, "old");  // a key the file lacks keeps its value
    EXPECT_EQ(p.rare, 5);
}

// EnsureFolder trims the path in place, adds the closing slash and creates the folder. When it
// returns false no folder was made, and the path is either empty or, like "/a", unchanged.
TEST_F(ProjectFileTest, EnsureFolderCases) {
    struct {
        std::string in, out;
        bool tried;
    } cases[] = {{"", "", false},
                 {"  ", "", false},
                 {"/a", "/a", false},
                 {" " + dir + "x/y ", dir + "x/y/", true},
                 {dir + "x/", dir + "x/", true}};
    // The order matters little to the results but the last case meets a folder that the one before
    // it already created, and still returns true.
    for (auto& c : cases) {
        std::string path = c.in;
        EXPECT_EQ(EnsureFolder(path), c.tried) << c.in;
        EXPECT_EQ(path, c.out) << c.in;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir + "x/y"));
}

TEST_F(ProjectFileTest, WriteFailureIsShown) {
    ProjectInfo p;
    ResetGroups(p, 2);
    p.sname = "essays";
    // The writer does not create the project folder itself, so a root that does not exist makes
    // the write fail.
    p.path2root = dir + "missing/";
    EXPECT_FALSE(WriteProjectFile(p));
    // Asserted, not expected, because the next line indexes the first box.
    ASSERT_EQ(ws.Boxes().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves its ending free.
    EXPECT_EQ(ws.Boxes()[0].text.rfind("The project file " + dir + "missing/essays.tvl", 0), 0u);
}

// A file without the text-rule keys has the designed byte rules, and a project under them
// writes none, so older files stay as they are; other rules are written and read back.
TEST_F(ProjectFileTest, TextRulesAreReadAndWrittenOnlyWhenNotTheDesignedOnes) {
    ProjectInfo old = Read("incats=2\r\nsname=essays\r\n");
    EXPECT_TRUE(old.text.Designed());
    EXPECT_EQ(ProjectFileLines(old).find("textrules"), std::string::npos);

    // The word list must exist before the project is read, since reading loads it. Its name is
    // resolved against the project file's folder, and "Aber" is found as "aber".
    testsupport::WriteFile(dir + "mine.txt", "Aber\nüber\n");
    ProjectInfo chosen = Read(
        "incats=2\r\nsname=essays\r\ntextrules=unicode\r\nlanguage=German\r\n"
        "stopwords=mine.txt\r\nencoding=CP1250\r\n");
    EXPECT_TRUE(chosen.text.unicode);
    EXPECT_EQ(chosen.text.language, "german");
    EXPECT_EQ(chosen.text.stopWordFile, dir + "mine.txt");
    EXPECT_EQ(chosen.text.LegacyEncoding(), "CP1250");
    ASSERT_NE(chosen.text.stopWords, nullptr);
    EXPECT_TRUE(chosen.text.stopWords->Has("aber"));
    // The stop-word file is held with its full path and written relative to path2root, so the root
    // must be dir for the line to read mine.txt.
    chosen.path2root = dir;
    const std::string lines = ProjectFileLines(chosen);
    EXPECT_NE(lines.find("textrules=unicode\r\nlanguage=german\r\nstopwords=mine.txt\r\n"
                         "encoding=CP1250\r\n"),
              std::string::npos)
        << lines;
    // The next project read starts from the designed rules again.
    EXPECT_TRUE(Read("incats=2\r\nsname=other\r\n", chosen).text.Designed());
}

}  // namespace

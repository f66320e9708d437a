// SPDX-License-Identifier: Apache-2.0
// The teacher's loop on the command line: next ranks the pool as the probabilities of score
// --json order it, diverse keeps near-copies out of one list, assign trains exactly the essay
// (tables as training it by hand leaves them), --undo puts every row back, and a copy never
// overwrites another file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_project.h"
#include "cli/cli_runner.h"
#include "support/odbc_env.h"

using clitest::Has;
using clitest::RunCli;
namespace fs = std::filesystem;

namespace {

struct Listed {
    std::string name;  // the file's name
    std::vector<double> p;
};

// Each essay of a --json document in order: the file named under `key` and its probabilities.
std::vector<Listed> Essays(const std::string& json, const std::string& key) {
    std::vector<Listed> essays;
    const std::regex one("\"" + key + "\": \"([^\"]*)\"[^{}]*?\"probabilities\": \\[([^\\]]*)\\]");
    for (std::sregex_iterator it(json.begin(), json.end(), one), end; it != end; ++it) {
        Listed e;
        const std::string path = (*it)[1];
        e.name = path.substr(path.find_last_of('/') + 1);
        const std::string numbers = (*it)[2];
        const std::regex number("[-+0-9.eE]+");
        for (std::sregex_iterator n(numbers.begin(), numbers.end(), number); n != end; ++n) {
            e.p.push_back(std::stod(n->str()));
        }
        essays.push_back(e);
    }
    return essays;
}

double Margin(const std::vector<double>& p) {
    std::vector<double> sorted(p);
    std::sort(sorted.rbegin(), sorted.rend());
    return sorted.size() < 2 ? 0 : sorted[0] - sorted[1];
}

double Entropy(const std::vector<double>& p) {
    double h = 0;
    for (double x : p)
        if (x > 0) h -= x * std::log(x);
    return h;
}

std::vector<std::string> Names(const std::vector<Listed>& essays) {
    std::vector<std::string> names;
    for (const Listed& e : essays) names.push_back(e.name);
    return names;
}

class CliTeacherLoop : public clitest::CliProject {
  protected:
    void SetUp() override {
        CliProject::SetUp();
        // The pool: the fixture's unlike essays and two pairs of near-copies.
        fs::remove_all(dir_ + "corpus/new");
        fs::copy(clitest::kFixtures + "pool", dir_ + "corpus/new");
        NewAndTrain();
        db_ = dir_ + "essays.db";
    }

    // The tables as rows in rowid order; `counts` keeps only what training writes.
    std::string Tables(bool counts) const {
        const std::string columns =
            counts ? "Vocab, v1, v2, w1, w2, isword, isphrase, isarg, isstop, keep" : "*";
        std::string sql;
        for (const char* table : {"run1", "stem"})
            sql += "select '" + std::string(table) + "', rowid, " + columns + " from " + table +
                   " order by rowid;";
        sql += "select 'calib', rowid, * from calib order by rowid; select * from trainsize;";
        return testsupport::CommandOutput("sqlite3 '" + db_ + "' \"" + sql + "\"");
    }

    std::string Pool(const std::string& name) const { return dir_ + "corpus/new/" + name; }
    std::string Trained(int g, const std::string& name) const {
        return dir_ + "corpus/train/" + (g == 1 ? "1-garden/" : "2-computer/") + name;
    }

    std::string db_;
};

TEST_F(CliTeacherLoop, RankingIsTheOrderOfTheScoredProbabilities) {
    const auto scored = RunCli({"score", project_, "new", "--json"});
    ASSERT_EQ(scored.status, 0) << scored.err;
    const std::vector<Listed> pool = Essays(scored.out, "file");
    ASSERT_EQ(pool.size(), 7u);
    struct Case {
        const char* strategy;
        double (*key)(const std::vector<double>&);
        bool ascending;
    };
    for (const Case& c : {Case{"margin", Margin, true}, Case{"entropy", Entropy, false}}) {
        std::vector<Listed> expected(pool);
        std::stable_sort(expected.begin(), expected.end(), [&](const Listed& a, const Listed& b) {
            return c.ascending ? c.key(a.p) < c.key(b.p) : c.key(a.p) > c.key(b.p);
        });
        const auto next =
            RunCli({"next", project_, "--strategy", c.strategy, "--count", "7", "--json"});
        ASSERT_EQ(next.status, 0) << next.err;
        const std::vector<Listed> ranked = Essays(next.out, "path");
        EXPECT_EQ(Names(ranked), Names(expected)) << c.strategy;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            const auto same = std::find_if(pool.begin(), pool.end(), [&](const Listed& e) {
                return e.name == ranked[i].name;
            });
            ASSERT_NE(same, pool.end());
            for (std::size_t g = 0; g < same->p.size(); ++g)
                EXPECT_NEAR(ranked[i].p[g], same->p[g], 1e-12) << ranked[i].name;
        }
    }
    // The text form names the same first essay, with its runner-up and margin.
    const auto text = RunCli({"next", project_, "--count", "1"});
    EXPECT_TRUE(Has(text.out, Names(Essays(RunCli({"next", project_, "--count", "1", "--json"}).out,
                                           "path"))[0]))
        << text.out;
    EXPECT_TRUE(Has(text.out, "runner-up")) << text.out;
}

TEST_F(CliTeacherLoop, DiverseNeverListsTwoNearCopies) {
    const auto is_pair = [](const std::string& a, const std::string& b) {
        return a != b && a[0] == b[0] && (a[0] == 'a' || a[0] == 'b');
    };
    // The fixture's near-copies sit side by side in the margin order (the fault diverse
    // avoids).
    const auto margin =
        Names(Essays(RunCli({"next", project_, "--count", "7", "--json"}).out, "path"));
    bool adjacent = false;
    for (std::size_t i = 0; i + 1 < margin.size(); ++i)
        adjacent |= is_pair(margin[i], margin[i + 1]);
    EXPECT_TRUE(adjacent);
    for (const char* count : {"3", "5", "7"}) {
        const auto listed = Names(Essays(
            RunCli({"next", project_, "--strategy", "diverse", "--count", count, "--json"}).out,
            "path"));
        EXPECT_FALSE(listed.empty());
        for (const std::string& a : listed)
            for (const std::string& b : listed) EXPECT_FALSE(is_pair(a, b)) << a << " " << b;
    }
}

TEST_F(CliTeacherLoop, AssignTrainsAsTrainingByHandAndUndoRestoresEveryRow) {
    ASSERT_EQ(RunCli({"train", project_, "phrases"}).status, 0);
    ASSERT_EQ(RunCli({"train", project_, "arguments"}).status, 0);
    ASSERT_EQ(RunCli({"score", project_, "trial", "--words", "--phrases", "--arguments"}).status,
              0);
    const std::string before = Tables(false);
    ASSERT_TRUE(Has(before, "run1|") && Has(before, "stem|") && Has(before, "calib")) << before;

    const auto assigned = RunCli({"assign", project_, Pool("e1.txt"), "1"});
    ASSERT_EQ(assigned.status, 0) << assigned.err;
    EXPECT_TRUE(Has(assigned.out, "words, phrases, arguments")) << assigned.out;
    EXPECT_TRUE(fs::exists(Trained(1, "e1.txt")));
    EXPECT_TRUE(fs::exists(Pool("e1.txt")));  // a copy
    const std::string byAssign = Tables(true);
    // The model moves with it: the essay's scoring changes.
    ASSERT_EQ(RunCli({"score", project_, "trial", "--words", "--phrases", "--arguments"}).status,
              0);
    EXPECT_NE(Tables(false), before);

    const auto undone = RunCli({"assign", project_, "--undo"});
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_FALSE(fs::exists(Trained(1, "e1.txt")));
    ASSERT_EQ(RunCli({"score", project_, "trial", "--words", "--phrases", "--arguments"}).status,
              0);
    // Counts, rows, calib, essay totals and the recomputed probabilities, row for row.
    EXPECT_EQ(Tables(false), before);
    EXPECT_NE(RunCli({"assign", project_, "--undo"}).status, 0);  // nothing left to undo

    // The same essay trained by hand: copied there, then each kind's run.
    fs::copy_file(Pool("e1.txt"), Trained(1, "e1.txt"));
    for (const char* kind : {"words", "phrases", "arguments"})
        ASSERT_EQ(RunCli({"train", project_, kind}).status, 0);
    EXPECT_EQ(Tables(true), byAssign);
}

TEST_F(CliTeacherLoop, AnEssayBeyondAsciiIsCountedAsTrainingCountsIt) {
    // A project under the unicode rules: curly quotes and dashes split words, letters beyond
    // ASCII are lower-cased by Unicode.
    project_ = dir_ + "uni.tvl";
    db_ = dir_ + "uni.db";
    const std::string c = dir_ + "corpus/";
    ASSERT_EQ(RunCli({"new", project_, "--groups", "2", "--train",
                      c + "train/1-garden," + c + "train/2-computer", "--trial",
                      c + "trial/1-garden," + c + "trial/2-computer", "--new", c + "new", "--text",
                      "unicode"})
                  .status,
              0);
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    testsupport::WriteFile(Pool("u1.txt"),
                           "Die Rosen BLÜHEN im Garten \xe2\x80\x94 the computer\xe2\x80\x99s "
                           "Memory, na\xc3\xafve CAF\xc3\x89 soil\n");
    const std::string before = Tables(false);
    ASSERT_EQ(RunCli({"assign", project_, Pool("u1.txt"), "1"}).status, 0);
    const std::string byAssign = Tables(true);
    EXPECT_TRUE(Has(byAssign, "blühen")) << byAssign;
    ASSERT_EQ(RunCli({"assign", project_, "--undo"}).status, 0);
    EXPECT_EQ(Tables(false), before);
    fs::copy_file(Pool("u1.txt"), Trained(1, "u1.txt"));
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    EXPECT_EQ(Tables(true), byAssign);
}

TEST_F(CliTeacherLoop, ACopyNeverOverwritesAnotherFile) {
    // A different essay of the same name waits in the training folder.
    testsupport::WriteFile(Trained(2, "d1.txt"),
                           "Another essay about the software and its bugs.\n");
    const auto first = RunCli({"assign", project_, Pool("d1.txt"), "2"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(testsupport::ReadFile(Trained(2, "d1.txt")),
              "Another essay about the software and its bugs.\n");
    EXPECT_EQ(testsupport::ReadFile(Trained(2, "d1-2.txt")), testsupport::ReadFile(Pool("d1.txt")));
    // Assigned twice: the same bytes are trained already, nothing new is made.
    EXPECT_EQ(RunCli({"assign", project_, Pool("d1.txt"), "2"}).status, 1);
    EXPECT_FALSE(fs::exists(Trained(2, "d1-3.txt")));
    // The undo removes its copy only.
    ASSERT_EQ(RunCli({"assign", project_, "--undo"}).status, 0);
    EXPECT_FALSE(fs::exists(Trained(2, "d1-2.txt")));
    EXPECT_TRUE(fs::exists(Trained(2, "d1.txt")));

    // --move takes the essay out of the pool; its undo puts it back.
    const std::string bytes = testsupport::ReadFile(Pool("c1.txt"));
    ASSERT_EQ(RunCli({"assign", project_, Pool("c1.txt"), "1", "--move"}).status, 0);
    EXPECT_FALSE(fs::exists(Pool("c1.txt")));
    EXPECT_EQ(testsupport::ReadFile(Trained(1, "c1.txt")), bytes);
    ASSERT_EQ(RunCli({"assign", project_, "--undo"}).status, 0);
    EXPECT_EQ(testsupport::ReadFile(Pool("c1.txt")), bytes);
    EXPECT_FALSE(fs::exists(Trained(1, "c1.txt")));
}

TEST_F(CliTeacherLoop, TrainedEssaysLeaveThePoolAndWrongWordsAreRefused) {
    ASSERT_EQ(RunCli({"assign", project_, Pool("a1.txt"), "1"}).status, 0);
    const auto listed =
        Names(Essays(RunCli({"next", project_, "--count", "9", "--json"}).out, "path"));
    EXPECT_EQ(listed.size(), 6u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "a1.txt"), 0);
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    for (const Case& c : std::vector<Case>{
             {{"next", project_, "--strategy", "random"}, 2},
             {{"next", project_, "--count", "0"}, 2},
             {{"next", project_, "table", "x.csv"}, 2},
             {{"assign", project_, Pool("b1.txt"), "7"}, 2},
             {{"assign", project_, Pool("b1.txt"), "3"}, 1},
             {{"assign", project_, Pool("missing.txt"), "1"}, 1},
             {{"assign", project_, "--undo", Pool("b1.txt")}, 2},
         }) {
        EXPECT_EQ(RunCli(c.args).status, c.status) << c.args[0] << " " << c.args.back();
    }
    // A damaged record of assignments: nothing is assigned that could not be undone.
    testsupport::WriteFile(dir_ + "essays.assign", "assign\tdamaged\n");
    const auto refused = RunCli({"assign", project_, Pool("b1.txt"), "2"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Has(refused.err, "damaged")) << refused.err;
    EXPECT_FALSE(fs::exists(Trained(2, "b1.txt")));
}

}  // namespace

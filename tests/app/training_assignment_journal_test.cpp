// SPDX-License-Identifier: Apache-2.0
// The record of assignments keeps every byte of paths and tokens (blanks, tabs, line ends, the
// escape itself, bytes beyond ASCII) and refuses a damaged file instead of undoing from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/odbc_env.h"
#include "training/assignment_journal.h"

using namespace tav;

namespace {

TEST(AssignmentJournal, KeepsEveryByteAndRefusesADamagedFile) {
    const std::string dir = testsupport::MakeTempDir("tavolin-journal-");
    const std::string path = dir + "p.assign";
    std::vector<Assignment> none;
    EXPECT_TRUE(ReadAssignments(path, none));  // no file: no assignment
    EXPECT_TRUE(none.empty());

    Assignment a;
    a.trained = dir + "train/a b\t%41\n\xc3\xa9.txt";
    a.source = dir + "new/a b\t%41\n\xc3\xa9.txt";
    a.group = 2;
    a.moved = true;
    a.copied = true;
    a.kinds = {1, 2, 3};
    a.calibFlags[0] = 0;
    a.calibFlags[1] = 1;
    a.calibDigest = "ab12";
    a.counts.push_back({"run1", 2, {{"roses water", 2, 1, true}, {"%20", 1, 1, false}}});
    a.counts.push_back({"stem", 1, {}});
    Assignment b;
    b.trained = "/x";
    b.source = "/y";
    b.group = 1;
    b.kinds = {1};
    b.calibInserted = true;
    ASSERT_TRUE(WriteAssignments(path, {a, b}));

    std::vector<Assignment> read;
    ASSERT_TRUE(ReadAssignments(path, read));
    ASSERT_EQ(read.size(), 2u);
    const Assignment& r = read[0];
    EXPECT_EQ(r.trained, a.trained);
    EXPECT_EQ(r.source, a.source);
    EXPECT_EQ(r.group, 2);
    EXPECT_TRUE(r.moved && r.copied && !r.calibInserted);
    EXPECT_EQ(r.kinds, a.kinds);
    EXPECT_EQ(r.calibFlags[1], 1);
    EXPECT_EQ(r.calibDigest, "ab12");
    ASSERT_EQ(r.counts.size(), 2u);
    ASSERT_EQ(r.counts[0].rows.size(), 2u);
    EXPECT_EQ(r.counts[0].rows[0].token, "roses water");
    EXPECT_TRUE(r.counts[0].rows[0].inserted);
    EXPECT_EQ(r.counts[0].rows[1].token, "%20");
    EXPECT_EQ(r.counts[0].rows[1].v, 1);
    EXPECT_EQ(read[1].trained, "/x");
    EXPECT_TRUE(read[1].calibInserted);

    // Cut short in the middle of a record: nothing is read from it.
    const std::string whole = testsupport::ReadFile(path);
    testsupport::WriteFile(path, whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(ReadAssignments(path, read));
    testsupport::RemoveTree(dir);
}

}  // namespace

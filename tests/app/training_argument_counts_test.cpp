// SPDX-License-Identifier: Apache-2.0
// Arguments counted as pairs of frequent-word ranks against the same essays' arguments made as
// texts: the tokens, their counts and their order of first counting are the same, however often
// the counts go to the database on the way (within an essay too) and in whatever chunks.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "project/store_sql.h"
#include "text/arguments.h"
#include "training/argument_counts.h"
#include "training/token_batch.h"

namespace {

using namespace std::literals;
using Words = std::vector<std::string>;
using Counted = std::vector<std::tuple<std::string, int64_t, int64_t>>;

Counted Listed(const tav::TokenCounts& counts) {
    Counted out;
    for (const tav::TokenCounts::Entry& e : counts.Entries())
        out.emplace_back(e.token, e.count.v, e.count.w);
    return out;
}

// The essays' arguments made as texts, a sorted piece at a time, into one batch.
Counted AsTexts(const tav::FrequentWords& frequent, const std::vector<Words>& essays) {
    tav::TokenCounts counts("run1", tav::kArgument, 2);
    for (const Words& kept : essays) {
        tav::ForEachArgumentPiece(tav::FrequentRows(kept, frequent), 3, [&](const Words& piece) {
            counts.AddSortedPiece(piece);
            return true;
        });
    }
    return Listed(counts);
}

// The same counted as pairs; every store adds what it is handed, as the database would.
Counted AsPairs(const tav::FrequentWords& frequent, const std::vector<Words>& essays,
                std::size_t bound, std::size_t chunk, int& stores) {
    tav::ArgumentCounts pairs(frequent, "run1", 2);
    tav::TokenCounts stored("run1", tav::kArgument, 2);
    auto store = [&] {
        return pairs.Drain(chunk, [&](const tav::TokenCounts& part) {
            EXPECT_EQ(part.Table(), "run1");
            EXPECT_EQ(part.Kind(), tav::kArgument);
            EXPECT_EQ(part.Group(), 2);
            EXPECT_LE(part.Distinct(), chunk);
            ++stores;
            for (const tav::TokenCounts::Entry& e : part.Entries()) {
                EXPECT_EQ(e.hash, tav::TokenHash(e.token));
                stored.AddCount(e.token, e.count.v, e.count.w);
            }
            return true;
        });
    };
    for (const Words& kept : essays) EXPECT_TRUE(pairs.AddEssay(kept, bound, store));
    EXPECT_TRUE(store());
    EXPECT_TRUE(pairs.Empty());
    return Listed(stored);
}

TEST(ArgumentCounts, PairsCountWhatTextsCount) {
    tav::FrequentWords frequent;
    for (const char* w : {"ab", "abc", "b", "pear", "apple", "zeta", "\xC3\xA9t\xC3\xA9", "plum"})
        frequent[w] = 1;
    frequent["twice"] = 2;      // two rows: "twice twice", and its arguments twice
    frequent["big\tdeal"] = 1;  // a byte below the blank: out of the ranks' order
    frequent["\t\t"] = 1;
    // Enough frequent words for the pairs to be hashed instead of having a slot each.
    tav::FrequentWords many = frequent;
    for (int i = 0; i < 6000; ++i) many["w" + std::to_string(i)] = 1;

    const std::vector<Words> essays = {
        {"pear", "apple", "rare", "pear", "zeta"},
        {"abc", "ab", "b", "zeta", "apple", "\xC3\xA9t\xC3\xA9"},
        {"big\tdeal", "apple", "pear", "\t\t"},
        {"twice", "apple", "zeta", "pear"},
        {"twice"},
        {"pear", "nu\0ll"s, "apple"},
        {"pear"},
        {},
        {"plum", "pear", "apple", "zeta", "ab", "b", "w17", "w5", "w5999"},
        {"zeta", "apple", "w17", "w170", "w1700", "pear"},
        {"b", "ab", "abc", "plum"},
    };
    struct Case {
        const tav::FrequentWords* words;
        std::size_t bound, chunk;
    };
    const Case cases[] = {
        {&frequent, 1, 1}, {&frequent, 1, 1000}, {&frequent, 4, 3},   {&frequent, 1000, 2},
        {&many, 1, 1},     {&many, 5, 1000},     {&many, 1000, 1000},
    };
    for (const Case& c : cases) {
        const Counted expected = AsTexts(*c.words, essays);
        ASSERT_GT(expected.size(), 30u);
        int stores = 0;
        EXPECT_EQ(AsPairs(*c.words, essays, c.bound, c.chunk, stores), expected)
            << c.words->size() << " words, bound " << c.bound << ", chunk " << c.chunk;
        if (c.bound == 1) {
            EXPECT_GT(stores, 10);
        }
    }
}

// A batch given up forgets its pairs: counting again starts from nothing.
TEST(ArgumentCounts, ForgottenPairsAreGone) {
    tav::FrequentWords frequent{{"apple", 1}, {"pear", 1}, {"zeta", 1}};
    tav::ArgumentCounts pairs(frequent, "stem", 1);
    ASSERT_TRUE(pairs.AddEssay({"pear", "apple", "zeta"}, 100, [] { return true; }));
    EXPECT_EQ(pairs.Distinct(), 3u);
    pairs.Forget();
    EXPECT_TRUE(pairs.Empty());
    ASSERT_TRUE(pairs.AddEssay({"zeta", "pear"}, 100, [] { return true; }));
    Counted got;
    ASSERT_TRUE(pairs.Drain(10, [&](const tav::TokenCounts& part) {
        got = Listed(part);
        return true;
    }));
    EXPECT_EQ(got, (Counted{{"pear zeta", 1, 1}}));
    // A store that fails ends the essay's counting.
    EXPECT_FALSE(pairs.AddEssay({"zeta", "pear", "apple"}, 1, [] { return false; }));
}

}  // namespace

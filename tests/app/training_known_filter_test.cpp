// SPDX-License-Identifier: Apache-2.0
// A training run's filter of known tokens: it never denies a token it was given, across its
// growing layers, and a batch after another writer's commit reads the tables again, so that a
// token that writer inserted is added to, not inserted a second time.
#include "project/store_sql.h"
#include "store_fixture.h"
#include "training/known_filter.h"
#include "training/token_batch.h"
#include "training/token_store.h"
#include "training/write_transaction.h"

using namespace tav;

namespace {

TEST(KnownFilterTest, HoldsEveryTokenGivenAndClaimsFewOthers) {
    for (int tokens : {0, 1, 1000, 300000}) {
        KnownFilter filter;
        for (int i = 0; i < tokens; ++i) filter.Add(TokenHash("given " + std::to_string(i)));
        int denied = 0, claimed = 0;
        for (int i = 0; i < tokens; ++i)
            denied += filter.MayHold(TokenHash("given " + std::to_string(i))) ? 0 : 1;
        for (int i = 0; i < 100000; ++i)
            claimed += filter.MayHold(TokenHash("other " + std::to_string(i))) ? 1 : 0;
        EXPECT_EQ(denied, 0) << tokens;
        EXPECT_LT(claimed, 3000) << tokens;  // some 1 % per layer
    }
}

class KnownCacheTest : public StoreTest {
  protected:
    // One batch of phrases for group 1, committed; `cache` null: a writer without a filter.
    void Batch(const std::vector<std::string>& phrases, KnownTokenCache* cache) {
        DatabaseFailure failure;
        WriteTransaction transaction(failure);
        ASSERT_TRUE(transaction.Begun()) << failure.message;
        if (cache != nullptr) {
            ASSERT_TRUE(cache->Prepare());
        }
        TokenCounts counts(kUnstemmedTable, kPhrase, 1);
        counts.AddEssay(phrases);
        const bool filtered = cache != nullptr && cache->Usable();
        ASSERT_TRUE(AddCounts(counts, filtered ? &cache->Of(kUnstemmedTable) : nullptr));
        ASSERT_TRUE(MarkCountsChanged(kPhrase));
        ASSERT_TRUE(transaction.Commit()) << failure.message;
        if (cache != nullptr) cache->Committed();
    }
};

TEST_F(KnownCacheTest, AnotherWritersTokensAreAddedToNotInsertedAgain) {
    WriteSession session;
    KnownTokenCache cache(kPhrase);
    Batch({"apple pear"}, &cache);
    ASSERT_TRUE(cache.Usable());
    Batch({"stone river", "apple pear"}, nullptr);  // another run, between two of this run's
    Batch({"stone river", "apple pear", "new pair"}, &cache);
    EXPECT_TRUE(cache.Usable());
    EXPECT_TRUE(cache.Of(kUnstemmedTable).MayHold(TokenHash("stone river")));
    EXPECT_EQ(Number("select count(*) from run1"), 3);
    EXPECT_EQ(Number("select v1 from run1 where Vocab='stone river'"), 2);
    EXPECT_EQ(Number("select v1 from run1 where Vocab='apple pear'"), 3);
    // A batch of this run that did not commit leaves the filter in doubt: read again.
    cache.Abandoned();
    Exec("INSERT INTO run1 (Vocab, v1, w1, isphrase) VALUES ('late pair', 1, 1, 1)");
    Batch({"late pair"}, &cache);
    EXPECT_EQ(Number("select count(*) from run1 where Vocab='late pair'"), 1);
    EXPECT_EQ(Number("select v1 from run1 where Vocab='late pair'"), 2);
}

}  // namespace

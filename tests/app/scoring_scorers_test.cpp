// SPDX-License-Identifier: Apache-2.0
// The two scorers on rows whose probabilities are set directly, as a recomputation leaves them.
#include <cmath>

#include "scoring/bernoulli_scorer.h"
#include "scoring/essay_scoring.h"
#include "scoring/essay_tokens.h"
#include "scoring/multinomial_scorer.h"
#include "scoring/scorer_explanation.h"
#include "scoring_fixture.h"

using namespace tav;

namespace {

// Scores short essays against table rows whose probabilities are set by hand and compares the
// outcome with ratios worked out beforehand. AddScoredRow fills the table, EvenPriors gives the
// starting scores, and a scorer turns those scores in place into normalised shares for groups 1
// and up. The last argument asks for an explanation, which goes into the string passed before it.
// The Bernoulli scorer keeps the vocabulary it has read, so the rows must be in place before its
// first call.
const std::string kWords = "( isword=1 )";

// Slot 0 is set to 0 so that group g sits at index g: n = 2 gives {0, 0.5, 0.5}.
GroupScores EvenPriors(int n) {
    GroupScores s(n + 1, 1.0L / n);
    s[0] = 0;
    return s;
}

class ScorersTest : public ScoringTest {};

TEST_F(ScorersTest, MultinomialTakesEachDistinctTokenOnce) {
    // 0.5 * 0.02 against 0.5 * 0.01 normalises to 2/3 and 1/3. Counting apple three times in the
    // second essay would give 8/9 instead, and multiplying by the 0 of unset would wipe out group
    // 1.
    AddScoredRow("apple", {0.02, 0.01});
    AddScoredRow("unset", {0, 0.5});  // not recomputed: ignored
    for (const char* essay : {"Apple", "apple apple. APPLE!", "apple unset"}) {
        GroupScores s = EvenPriors(2);
        std::string revealing = "kept";
        ScoreMultinomial(s, essay, kWords, 1, revealing, 0);
        EXPECT_NEAR(static_cast<double>(s[1]), 2.0 / 3, 1e-15) << essay;
        EXPECT_NEAR(static_cast<double>(s[2]), 1.0 / 3, 1e-15) << essay;
        // With 0 as the last argument the old text is cleared, not left standing.
        EXPECT_EQ(revealing, "");
    }
}

// A word holding a zero byte (a UTF-16 stretch, a binary file) can never have been trained; it
// must not end the statement text early and cost the essay its prediction.
TEST_F(ScorersTest, WordsWithAZeroByteAreLeftOut) {
    AddScoredRow("apple", {0.02, 0.01});
    // The explicit length is needed because a plain literal would end at its first zero byte. The
    // 12 bytes also take in the literal's own terminator, so the essay ends in a zero byte as
    // well.
    const std::string essay = std::string("apple pe\0ar", 12);
    GroupScores s = EvenPriors(2);
    std::string revealing;
    ScoreMultinomial(s, essay, kWords, 1, revealing, 0);
    EXPECT_NEAR(static_cast<double>(s[1]), 2.0 / 3, 1e-15);
    GroupScores b = EvenPriors(2);
    ScoreBernoulli(b, essay, kWords, 1, revealing, 0);
    EXPECT_NEAR(static_cast<double>(b[1] + b[2]), 1.0, 1e-15);
    EXPECT_GT(b[1], b[2]);
}

TEST_F(ScorersTest, MultinomialWithoutTokensLeavesPriorsAndRevealingText) {
    AddScoredRow("apple", {0.02, 0.01});
    // These priors sum to 0.8, so even without a matching token the scores are normalised: 0.2 /
    // 0.8 = 0.25.
    GroupScores s{0, 0.2L, 0.6L};
    std::string revealing = "kept";
    ScoreMultinomial(s, "the cat sat", kWords, 1, revealing, 1);
    EXPECT_NEAR(static_cast<double>(s[1]), 0.25, 1e-15);
    // An explanation was asked for, but with no token to list the string is not even cleared.
    EXPECT_EQ(revealing, "kept");
}

// 3000 distinct words whose product falls far below the 80-bit range.
TEST_F(ScorersTest, LongEssaysKeepTheirPrediction) {
    std::string essay;
    Exec("BEGIN");
    for (int i = 0; i < 3000; ++i) {
        const std::string word = "word" + std::to_string(i);
        AddScoredRow(word, {0.001, 0.0011});
        essay += word + " ";
    }
    Exec("COMMIT");
    GroupScores s = EvenPriors(2);
    std::string revealing;
    ScoreMultinomial(s, essay, kWords, 1, revealing, 0);
    // Stops here if group 1 has underflowed to 0, since the next line divides by it.
    ASSERT_GT(s[1], 0);
    // Each word favours group 2 by 1.1, so the quotient is 1.1^3000, about 10^124, which still
    // fits a double.
    EXPECT_NEAR(std::log(static_cast<double>(s[2] / s[1])), 3000 * std::log(1.1), 1e-6);
    EXPECT_NEAR(static_cast<double>(s[2]), 1.0, 1e-12);
}

// Early rows put group 2 about 10^5900 behind, beyond what the extended range can hold beside
// the leader; the later rows put it 10^2954 ahead. The exact product picks group 2.
TEST_F(ScorersTest, AnEssayLeavingTheExtendedRangeGetsTheExactWinner) {
    std::string essay;
    Exec("BEGIN");
    for (int i = 0; i < 5000; ++i) {
        // The a words come before the b words both in the essay and alphabetically, so either
        // reading order meets the rows favouring group 1 first. Starting at 10000 keeps the
        // numbers equally wide.
        const std::string word = (i < 2000 ? "a" : "b") + std::to_string(10000 + i);
        AddScoredRow(word,
                     i < 2000 ? std::vector<double>{0.9, 0.001} : std::vector<double>{0.001, 0.9});
        essay += word + " ";
    }
    Exec("COMMIT");
    GroupScores s = EvenPriors(2);
    std::string revealing;
    ScoreMultinomial(s, essay, kWords, 1, revealing, 0);
    EXPECT_EQ(PredictedGroup(s), 2);
    // The net lead is 900^(3000 - 2000), so group 1 ends near 10^-2954. That is far below the
    // range of a double, so the logarithm is taken in long double and cast afterwards.
    EXPECT_NEAR(static_cast<double>(std::log10(s[1])), -1000 * std::log10(900.0), 1e-6);
    EXPECT_EQ(s[2], 1.0L);
}

TEST_F(ScorersTest, BernoulliRunsOverTheWholeVocabulary) {
    // aaaa is present and bbbb absent, so the products are 0.6 * (1 - 0.5) = 0.3 and 0.2 * (1 -
    // 0.5) = 0.1, which normalise to 0.75 and 0.25.
    AddScoredRow("aaaa", {0.6, 0.2});
    AddScoredRow("bbbb", {0.5, 0.5});
    GroupScores s = EvenPriors(2);
    std::string revealing;
    ScoreBernoulli(s, "aaaa", kWords, 1, revealing, 0);
    EXPECT_NEAR(static_cast<double>(s[1]), 0.75, 1e-15);
    EXPECT_NEAR(static_cast<double>(s[2]), 0.25, 1e-15);
    EXPECT_EQ(BernoulliCacheCount(), 1);
}

TEST_F(ScorersTest, BernoulliMatchesWholeTokensOnly) {
    AddScoredRow("rate", {0.8, 0.2});
    GroupScores s = EvenPriors(2);
    std::string revealing;
    // The essay's word ends in "rate"; a substring match would count the row as present and give
    // group 1 0.8.
    ScoreBernoulli(s, "generate", kWords, 1, revealing, 0);
    // rate absent: (1 - 0.8, 1 - 0.2) normalised.
    EXPECT_NEAR(static_cast<double>(s[1]), 0.2, 1e-15);
}

// Token texts are read whole: a word longer than the library's default text buffer still matches.
TEST_F(ScorersTest, TokensLongerThanTheTextBufferStillMatch) {
    const std::string longWord(300, 'q');
    AddScoredRow(longWord, {0.6, 0.2}, 1, 0.5);
    for (int model : {1, 2}) {
        GroupScores s = EvenPriors(2);
        std::string revealing;
        if (model == 1) {
            ScoreMultinomial(s, "x " + longWord + " y", kWords, 1, revealing, 1);
            // The match uses all 300 characters, but the explanation cuts the token to 29; the
            // blanks after it are the padding of the frequency column.
            EXPECT_NE(revealing.find(std::string(29, 'q') + "     "), std::string::npos);
        } else {
            ScoreBernoulli(s, "x " + longWord + " y", kWords, 1, revealing, 0);
        }
        EXPECT_NEAR(static_cast<double>(s[1]), 0.75, 1e-15) << model;
    }
}

TEST_F(ScorersTest, BernoulliKeepsItsVocabularyUntilZap) {
    AddScoredRow("aaaa", {0.6, 0.2});
    GroupScores s = EvenPriors(2);
    std::string revealing;
    ScoreBernoulli(s, "aaaa", kWords, 1, revealing, 0);
    // The delete has to follow the first call, which loads the vocabulary. Read afresh, the empty
    // table would give 0.5, not 0.75.
    Exec("delete from run1");  // the cached vocabulary is still used
    s = EvenPriors(2);
    ScoreBernoulli(s, "aaaa", kWords, 1, revealing, 0);
    EXPECT_NEAR(static_cast<double>(s[1]), 0.75, 1e-15);

    GroupScores untouched{0, 0.3L, 0.7L};
    revealing = "kept";
    // The essay text ZAP is a command to drop the kept vocabularies: nothing is scored, and both
    // the scores and the explanation string stay as they were.
    ScoreBernoulli(untouched, "ZAP", "", 1, revealing, 1);
    EXPECT_EQ(BernoulliCacheCount(), 0);
    EXPECT_EQ(untouched[1], 0.3L);
    EXPECT_EQ(revealing, "kept");
    // After the zap the table is read again, now empty, so the even priors come back unchanged.
    s = EvenPriors(2);
    ScoreBernoulli(s, "aaaa", kWords, 1, revealing, 0);
    EXPECT_NEAR(static_cast<double>(s[1]), 0.5, 1e-15);
}

// With Low Info Tokens off both scorers leave out rows whose information gain is not above
// lowinfo (0.3): pear (entropy 0.2) then counts for neither model.
TEST_F(ScorersTest, LowInfoCutLeavesOutUninformativeRows) {
    AddScoredRow("apple", {0.02, 0.01}, 1, 0.5);
    AddScoredRow("pear", {0.01, 0.03}, 1, 0.2);
    struct Case {
        int model;
        int lowInfoTokens;
        double group1;
    };
    // With the cut, apple alone gives 2/3. Without it the products are 0.02 * 0.01 and 0.01 *
    // 0.03, or 2 to 3, hence 0.4. No zap stands between the two model 2 cases, so the vocabulary
    // kept for one cut must not serve the other.
    for (const Case& c :
         {Case{1, 0, 2.0 / 3}, Case{2, 0, 2.0 / 3}, Case{1, 1, 0.4}, Case{2, 1, 0.4}}) {
        gScoringOptions.Model = c.model;
        gScoringOptions.LowInfoTokens = c.lowInfoTokens;
        EXPECT_EQ(LowInfoCut(), c.lowInfoTokens ? "" : " AND entropy >  .3");
        GroupScores s = EvenPriors(2);
        std::string revealing;
        RunScorer(s, "apple pear", kWords, 1, revealing, 0);
        EXPECT_NEAR(static_cast<double>(s[1]), c.group1, 1e-15) << c.model << c.lowInfoTokens;
    }
    ZapVocabularies();
}

TEST_F(ScorersTest, ExplanationRowAndHeading) {
    // The token is padded to 29 characters and the frequency to 9. The percentages are each
    // group's share of the sum, 0.02 / 0.03 and 0.01 / 0.03; slot 0 is not printed.
    EXPECT_EQ(ExplanationRow("apple", 12.5, {0, 0.02, 0.01}, 2),
              "apple" + std::string(24, ' ') + "    12.50" + "    " + "     66.7%" + "     33.3%" +
                  "\r\n");
    EXPECT_EQ(ExplanationRow(std::string(35, 'x'), 0, {0, 0, 0}, 2).substr(0, 30),
              std::string(29, 'x') + " ");
    EXPECT_EQ(ExplanationHeading(2),
              "Token                       Freq/1000          Odds for Group\r\n" +
                  std::string(38, ' ') + "     1  " + "     2  \r\n");
}

TEST_F(ScorersTest, ExplanationListsAtMost49TokensMostTellingFirst) {
    std::string essay;
    Exec("BEGIN");
    for (int i = 0; i < 60; ++i) {
        const std::string word = "word" + std::to_string(100 + i);
        // Equal probabilities leave the information gain, i / 100, as the sole difference between
        // rows. The 49 highest are i = 59 down to 11, so word159 leads and word110 is the first
        // left out.
        AddScoredRow(word, {0.02, 0.01}, 1, i / 100.0);
        essay += word + " ";
    }
    Exec("COMMIT");
    GroupScores s = EvenPriors(2);
    std::string revealing;
    ScoreMultinomial(s, essay, kWords, 1, revealing, 1);
    std::size_t rows = 0;
    // Stepping on by 2 passes the line end just found; otherwise the search would find it again
    // forever.
    for (std::size_t at = 0; (at = revealing.find("\r\n", at)) != std::string::npos; at += 2)
        ++rows;
    EXPECT_EQ(rows, 2 + 49 + 1u);  // heading, rows, the multinomial's extra line break
    EXPECT_EQ(revealing.substr(ExplanationHeading(2).size(), 7), "word159");
    EXPECT_EQ(revealing.find("word110"), std::string::npos);
}

}  // namespace

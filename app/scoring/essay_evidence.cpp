// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_evidence.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "project/project_info.h"
#include "scoring/score_essays.h"
#include "text/tokenizer.h"

namespace tav {
namespace {

// p(1)..p(n) of the token's first selected row, or nullptr when the model has none.
const double* Probabilities(const ScoringRows& rows, std::string_view token) {
    // Find gives a half-open range of rows, so equal ends mean the token is unknown. The pointer
    // reaches into the snapshot's rows and is indexed by group number from 1.
    const auto [first, last] = rows.Find(token);
    return first == last ? nullptr : rows.P(rows.RowAt(first));
}

// Both sides are raised to the floor first, so a probability of 0 gives a large finite ratio
// instead of an infinity. For 0.08 against 0.02 the result is ln 4, about 1.386; two zeros give 0.
double LogRatio(double a, double b) {
    constexpr double kFloor = 1e-300;
    return std::log(std::max(a, kFloor)) - std::log(std::max(b, kFloor));
}

// The group the token favours and its log-odds against the essay's other leading group.
bool Judge(const double* p, int32_t groups, int32_t predicted, int32_t runnerUp,
           EvidenceSpan& span) {
    // Strict comparison leaves a tie with the lowest group number.
    int32_t best = 1;
    for (int32_t g = 2; g <= groups; ++g) {
        if (p[g] > p[best]) best = g;
    }
    // With predicted 2 and runner-up 3, a word favouring 3 is held against 2, and a word favouring
    // 2 or any further group is held against 3.
    int32_t against = best == runnerUp ? predicted : runnerUp;
    if (against < 1 || against > groups || against == best) {
        // No runner-up to hold it against: its own next most likely group.
        against = 0;
        for (int32_t g = 1; g <= groups; ++g) {
            if (g != best && (against == 0 || p[g] > p[against])) against = g;
        }
    }
    // Only a model with a single group gets here without an opponent; the caller then drops the
    // span.
    if (against == 0) return false;
    span.group = best;
    span.strength = std::max(0.0, LogRatio(p[best], p[against]));
    return true;
}

}  // namespace

std::vector<EvidenceSpan> EssayEvidence(const std::string& text, const ScoringSnapshot& snapshot,
                                        int32_t predicted, int32_t runnerUp) {
    std::vector<EvidenceSpan> spans;
    const int32_t groups = snapshot.Groups();
    // The essay's words have to be made in the same variant as the model's rows, or the lookups
    // below would miss them.
    const bool stemmed = snapshot.Table() != "run1";
    const std::vector<WordSpan> words = KeptWordSpans(text, stemmed, gProject.text);
    const bool phrases = snapshot.Coded()[2];
    for (std::size_t i = 0; i < words.size(); ++i) {
        const WordSpan& w = words[i];
        if (snapshot.Coded()[1]) {
            // A word the model lacks yields no span, while a repeated word yields one for each
            // occurrence, since every span marks its own place in the text.
            if (const double* p = Probabilities(snapshot.Rows(1), w.word)) {
                EvidenceSpan span{w.offset, w.length, 1, 0, 0, w.word};
                if (Judge(p, groups, predicted, runnerUp, span)) spans.push_back(span);
            }
        }
        if (phrases && i + 1 < words.size()) {
            const WordSpan& next = words[i + 1];
            const std::string phrase = w.word + " " + next.word;
            if (const double* p = Probabilities(snapshot.Rows(2), phrase)) {
                // The length runs from the first word's start to the second one's end, with
                // whatever lies between: words at 10 (length 4) and 20 (length 5) give 20 + 5 - 10
                // = 15 bytes.
                EvidenceSpan span{w.offset, next.offset + next.length - w.offset, 2, 0, 0, phrase};
                if (Judge(p, groups, predicted, runnerUp, span)) spans.push_back(span);
            }
        }
    }
    return spans;
}

std::vector<std::string> TellingTokens(const std::string& text, const ScoringSnapshot& snapshot,
                                       std::size_t most) {
    const int32_t groups = snapshot.Groups();
    // Words are preferred and phrases stand in when words are not coded. With neither, or with
    // fewer than two groups to tell apart, the list is empty.
    const int32_t kind = snapshot.Coded()[1] ? 1 : snapshot.Coded()[2] ? 2 : 0;
    if (kind == 0 || groups < 2) return {};
    const ScoringRows& rows = snapshot.Rows(kind);
    std::vector<WordSpan> words = KeptWordSpans(text, snapshot.Table() != "run1", gProject.text);
    std::map<std::string, double> telling;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string token =
            kind == 1 ? words[i].word
                      : (i + 1 < words.size() ? words[i].word + " " + words[i + 1].word : "");
        // The empty token is the last word when phrases are made, as nothing follows it. Tokens
        // already rated are skipped, which keeps the result distinct.
        if (token.empty() || telling.count(token) != 0) continue;
        const double* p = Probabilities(rows, token);
        if (p == nullptr) continue;
        double high = p[1], low = p[1];
        for (int32_t g = 2; g <= groups; ++g) {
            high = std::max(high, p[g]);
            low = std::min(low, p[g]);
        }
        telling[token] = LogRatio(high, low);
    }
    std::vector<std::pair<double, std::string>> order;
    // Negated strengths make the ascending sort put the strongest first, and equal strengths fall
    // back to byte order, so the cut below is the same on every run.
    for (const auto& [token, strength] : telling) order.emplace_back(-strength, token);
    std::sort(order.begin(), order.end());
    if (order.size() > most) order.resize(most);
    std::vector<std::string> tokens;
    for (const auto& entry : order) tokens.push_back(entry.second);
    // TokenOverlap merges two such lists in step and needs them in byte order, not in order of
    // strength.
    std::sort(tokens.begin(), tokens.end());
    return tokens;
}

EssayExplanation ExplainEssay(const std::string& bytes, const ScoringSnapshot& snapshot) {
    EssayExplanation e;
    e.scores = snapshot.Score(bytes, kAllKinds);
    // The figures come before the spans because they supply the two groups each token is judged
    // against. Index 0 is a placeholder, as there is no pool here.
    e.figures = EssayFigures(0, e.scores);
    e.spans = EssayEvidence(bytes, snapshot, e.figures.predicted, e.figures.runnerUp);
    return e;
}

bool LoadScoringModel(ScoringSnapshot& snapshot) {
    // The hold is filled by the recompute and handed on to the load, so it has to outlive both
    // calls; the load is not tried when the recompute fails.
    std::optional<ScoringHold> hold;
    return RecomputeForScoring(hold) && LoadScoringSnapshot(snapshot, hold);
}

}  // namespace tav

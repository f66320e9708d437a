// SPDX-License-Identifier: Apache-2.0
#include "scoring/multinomial_scorer.h"

#include <odelix.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "project/checked_statement.h"
#include "scoring/essay_tokens.h"
#include "scoring/scorer_explanation.h"

namespace tav {

void ScoreMultinomial(GroupScores& scores, const std::string& essay, const std::string& condition,
                      int32_t kind, std::string& revealing, int32_t explain) {
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    const std::string table = ScoringTable();
    const std::vector<std::string> tokens = EssayTokens(essay, kind, table);
    if (!tokens.empty()) {
        const std::string inList = EssayInList(tokens);
        WideTextColumns wide(LongestToken(tokens));
        if (explain == 1) {
            AppendExplanation(revealing, table, inList, condition, groups);
            revealing += "\r\n";
        } else {
            revealing.clear();
        }
        RunChecked(
            1, ScorerSelectSql(table, "Vocab IN " + inList + " AND " + condition) + LowInfoCut());
        std::vector<double> p(groups + 1, 0.0);
        MultinomialProduct product(scores);
        while (FetchRow(1)) {
            bool recomputed = true;
            for (int32_t g = 1; g <= groups; ++g) {
                p[g] = SQL_ResultColumnFloat(1, 1, g + 2);
                if (p[g] == 0) recomputed = false;
            }
            if (recomputed) product.Multiply(p.data());
        }
        product.Finish();
        return;
    }
    NormaliseScores(scores);
}

namespace {

template <class Tokens>
void MultiplyTokens(GroupScores& scores, const ScoringRows& rows, const Tokens& tokens,
                    const long double* logs) {
    if (tokens.empty()) {
        NormaliseScores(scores);
        return;
    }
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    // Places in the order of (token, row): each taken row once, multiplied in that order.
    std::vector<uint32_t> taken;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto [first, last] = rows.Find(tokens[i]);
        for (uint32_t place = first; place < last; ++place) taken.push_back(place);
    }
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    MultinomialProduct product(scores);
    for (uint32_t place : taken) {
        const uint32_t row = rows.RowAt(place);
        const double* p = rows.P(row);
        bool recomputed = true;
        for (int32_t g = 1; g <= groups; ++g) {
            if (p[g] == 0) recomputed = false;
        }
        if (recomputed)
            product.Multiply(p, logs ? logs + static_cast<std::size_t>(row) * (rows.Groups() + 1)
                                     : nullptr);
    }
    product.Finish();
}

}  // namespace

void MultiplyRows(GroupScores& scores, const ScoringRows& rows,
                  const std::vector<std::string>& tokens, const long double* logs) {
    MultiplyTokens(scores, rows, tokens, logs);
}

void MultiplyRows(GroupScores& scores, const ScoringRows& rows, const PackedTokens& tokens,
                  const long double* logs) {
    MultiplyTokens(scores, rows, tokens, logs);
}

std::vector<long double> RowLogs(const ScoringRows& rows) {
    const std::size_t stride = rows.Groups() + 1;
    const std::size_t n = rows.Size();
    std::vector<long double> logs(n * stride, 0.0L);
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const double* p = rows.P(i);
            for (std::size_t g = 1; g < stride; ++g) {
                if (p[g] > 0) logs[i * stride + g] = std::log(static_cast<long double>(p[g]));
            }
        }
    };
    constexpr std::size_t kRowsPerThread = 8192;
    const std::size_t threads = std::min<std::size_t>(
        std::max(1u, std::thread::hardware_concurrency()), n / kRowsPerThread + 1);
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(fill, n * t / threads, n * (t + 1) / threads);
    fill(0, n / threads);
    for (std::thread& w : workers) w.join();
    return logs;
}

}  // namespace tav

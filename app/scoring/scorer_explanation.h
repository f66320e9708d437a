// SPDX-License-Identifier: Apache-2.0
// The explanation table of the one-essay report: the essay's most telling tokens (highest
// information gain first, at most 49) with their frequency and each group's share of odds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/run_record.h"

namespace tav {

inline constexpr int kExplanationRows = 49;

std::string ExplanationHeading(int32_t groups);
// p holds p(1)..p(n) at indices 1..n; non-positive ones count 0. The token is shown as
// DisplayToken shows it, in a column of 29 characters.
std::string ExplanationRow(const std::string& token, double sum, const std::vector<double>& p,
                           int32_t groups);

// Each group's share of the odds in per cent, from p(1)..p(n) at 1..n (groups 1..n at 0..n-1);
// non-positive ones count 0.
std::vector<double> OddsShares(const std::vector<double>& p, int32_t groups);

// Runs the explanation query of one kind for the essay's IN list, appends heading and rows,
// and adds the rows to ExplainedTokens().
void AppendExplanation(std::string& revealing, const std::string& table, const std::string& inList,
                       const std::string& condition, int32_t groups, int32_t kind);

// The rows of the explanations appended since the list was last cleared.
std::vector<RevealingToken>& ExplainedTokens();

}  // namespace tav

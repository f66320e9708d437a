// SPDX-License-Identifier: Apache-2.0
// The pieces the HTML reports are made of: escaped text, table cells and heads, exact values for
// a reader of the file, and a chart as inline SVG.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pictures/run_charts.h"

namespace tav::report_html {

std::string Escape(const std::string& text);
// ` data-value="0.8123"`: the exact value for a reader of the file, or nothing.
std::string DataValue(const std::optional<double>& value);
std::string Cell(const std::string& text, const std::string& cls = "");
std::string Header(const std::vector<std::string>& names);
// The chart as a <figure> with inline SVG and its caption.
std::string Figure(NamedChart& chart);

}  // namespace tav::report_html

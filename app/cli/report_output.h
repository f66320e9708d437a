// SPDX-License-Identifier: Apache-2.0
// Standard output of tavolin-cli: the reports, with Unix line ends unless --crlf asks for the
// pane's CR LF, or, with --json, nothing but the one JSON document the command prints at its end.
#pragma once

#include <string>

namespace cli {

void SetReportLineEnds(bool crlf);
// False while a command prints JSON instead of its report.
void SetReportsShown(bool shown);

// Writes report text (line ends "\r\n", as the pane keeps them) to standard output.
void WriteReport(const std::string& paneText);
// Writes the JSON document to standard output, whatever SetReportsShown says.
void WriteJson(const std::string& document);

}  // namespace cli

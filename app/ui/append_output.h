// SPDX-License-Identifier: Apache-2.0
// AppendOutput: how every report reaches the editor pane.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Appends `text` at the end of the editor pane and enables Save, Save As and Print. Returns 0
// and changes nothing when `text` is empty or the pane would pass its limit (its length plus
// the text's plus one over kPaneLimit). Text that does not fit is never lost in silence: the
// first refusal shows "Edit control out of space", and the rest of that report is refused
// too, so the pane never holds a report with a hole in it. A pane that is a stream
// (WindowSystem::PaneBounded) takes every text. Callers put their own "\r\n" line ends into
// `text`.
int32_t AppendOutput(const std::string& text);

// A new command starts: its report may use whatever room the pane has again.
void ResetOutputSpace();

// A line put before the first text the present command appends (the name of a project other
// than the one the pane's last report came from), or none when empty. Each command sets its
// own; AppendedSinceLead tells whether the command appended anything since.
void SetReportLead(const std::string& lead);
bool AppendedSinceLead();

}  // namespace tav

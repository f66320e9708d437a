// SPDX-License-Identifier: Apache-2.0
#include "ui/append_output.h"

#include <utility>

#include "ui/menu_table.h"
#include "ui/pane_events.h"
#include "ui/pane_text.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// The pane's length when a text last did not fit; -1 when every text so far did.
int32_t refusedAt = -1;
std::string reportLead;
bool appended = false;

}  // namespace

void ResetOutputSpace() {
    refusedAt = -1;
}

void SetReportLead(const std::string& lead) {
    reportLead = lead;
    appended = false;
}

bool AppendedSinceLead() {
    return appended;
}

int32_t AppendOutput(const std::string& text) {
    if (text.empty()) return 0;
    if (!reportLead.empty()) {
        const std::string lead = std::exchange(reportLead, std::string());
        if (AppendOutput(lead) == 0) return 0;
    }
    const int32_t added = PaneCount(PaneForm(text));
    if (added == 0) return 0;  // nothing before a zero byte
    // A pane that is a stream (the command line's standard output) has no size to keep to.
    if (Ws().PaneBounded()) {
        const int32_t held = Ws().PaneLength();
        // Once a piece was refused, later pieces of the same report are too (the user emptying
        // the pane makes room again).
        if (refusedAt >= 0 && held >= refusedAt) return 0;
        if (int64_t{held} + added + 1 > kPaneLimit) {
            refusedAt = held;
            OnPaneOutOfSpace();
            return 0;
        }
        refusedAt = -1;
    }
    Ws().PaneAppend(text);
    appended = true;
    Ws().MenuEnable(kCmdSave, true);
    Ws().MenuEnable(kCmdSaveAs, true);
    Ws().MenuEnable(kCmdPrint, true);
    return 1;
}

}  // namespace tav

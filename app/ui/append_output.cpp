#include "ui/append_output.h"

#include "ui/menu_table.h"
#include "ui/pane_text.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr int32_t kAppendLimit = 29999;

}  // namespace

int32_t AppendOutput(const std::string& text) {
    if (text.empty()) return 0;
    const int32_t added = PaneCount(PaneForm(text));
    if (added == 0) return 0;  // nothing before a zero byte
    if (int64_t{Ws().PaneLength()} + added + 1 > kAppendLimit) return 0;
    Ws().PaneAppend(text);
    Ws().MenuEnable(kCmdSave, true);
    Ws().MenuEnable(kCmdSaveAs, true);
    Ws().MenuEnable(kCmdPrint, true);
    return 1;
}

}  // namespace tav

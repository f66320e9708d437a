// SPDX-License-Identifier: Apache-2.0
// Message box and file dialog. The window system belongs to the program, which plugs its own
// dialogs in with SQL_SetDialogHandlers; without them a box is logged and answered with its
// default button, and a file dialog counts as cancelled.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

using namespace odx;

namespace {

// Routes message boxes and file selection to handlers plugged in by the program, and supplies an
// answer when there is none. The two pointers are process-wide and start as null, which selects
// the built-in behaviour. Both dialogs store their outcome in S().lastButton, which
// SQL_MsgBoxButton reads back, so the latest dialog of either kind wins.
OdelixMsgBoxFn msgBoxHandler = nullptr;
OdelixSelectFileFn selectFileHandler = nullptr;

// These are the Windows message box button ids, and the style bits decoded below follow the same
// convention.
constexpr int32_t kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6,
                  kIdNo = 7, kIdTryAgain = 10, kIdContinue = 11;

// The button a message box of this style answers with when nobody presses one.
int32_t DefaultButton(int32_t style) {
    std::vector<int32_t> buttons;
    switch (style & 0xF) {
        case 1:
            buttons = {kIdOk, kIdCancel};
            break;
        case 2:
            buttons = {kIdAbort, kIdRetry, kIdIgnore};
            break;
        case 3:
            buttons = {kIdYes, kIdNo, kIdCancel};
            break;
        case 4:
            buttons = {kIdYes, kIdNo};
            break;
        case 5:
            buttons = {kIdRetry, kIdCancel};
            break;
        case 6:
            buttons = {kIdCancel, kIdTryAgain, kIdContinue};
            break;
        default:
            buttons = {kIdOk};
    }
    // Bits 8 to 11 pick the default button, counted from 0. Style 0x104 is set 4 (Yes, No) with
    // index 1, so the answer is 7, No. An index beyond the set falls back to its first button.
    size_t which = static_cast<size_t>((style >> 8) & 0xF);
    return which < buttons.size() ? buttons[which] : buttons[0];
}

std::string Caption() {
    const std::string& name = TextOption(2);
    return name == "My Program" ? "Odelix" : name;
}

std::string Cut(const std::string& text, size_t most) {
    return text.substr(0, most);
}

}  // namespace

void SQL_SetDialogHandlers(OdelixMsgBoxFn msgBox, OdelixSelectFileFn selectFile) try {
    // Both pointers are replaced together; passing null for one returns that dialog to its
    // built-in behaviour.
    msgBoxHandler = msgBox;
    selectFileHandler = selectFile;
} catch (...) {
    return odx::ExportFailed<void>("SQL_SetDialogHandlers");
}

int32_t SQL_hParentWindow() try {
    // Whether option 51 still names a window is the program's to know; 0 is the desktop.
    return IntOption(51);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_hParentWindow");
}

int32_t SQL_MsgBoxButton() try {
    TraceEnter("SQL_MsgBoxButton");
    return TraceLeave(S().lastButton);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_MsgBoxButton");
}

int32_t SQL_MsgBox(std::string text, int32_t style) try {
    TraceEnter("SQL_MsgBox " + text + ", Style " + std::to_string(style));
    // Escape sequences are expanded for display, while the trace line above keeps the text as it
    // was passed.
    std::string shown = SQL_IString(text);
    std::string caption = Caption();
    int32_t button;
    if (msgBoxHandler) {
        button = msgBoxHandler(caption.c_str(), shown.c_str(), style, SQL_hParentWindow());
    } else {
        button = DefaultButton(style);
        TraceLine("MESSAGE BOX " + caption + ": " + shown);
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), shown.c_str());
    }
    S().lastButton = button;
    return TraceLeave(button);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_MsgBox");
}

int32_t SQL_SelectFile(std::string title, std::string& fileName, std::string folder,
                       std::string filter, std::string defaultExtension, int32_t& flags) try {
    TraceEnter("SQL_SelectFile \"" + title + "\"");
    // 2 is the cancel id, and it stands unless a handler reports 1.
    int32_t result = 2;
    if (selectFileHandler) {
        // The handler edits this buffer in place. At most 1023 bytes are copied into the zeroed
        // 1024, so the start name is always terminated.
        std::vector<char> name(1024, '\0');
        std::string start = Cut(fileName, 1023);
        std::copy(start.begin(), start.end(), name.begin());
        std::string dir = Cut(folder, 1023);
        if (dir.empty()) {
            char cwd[1024];
            // If getcwd fails, the handler receives an empty folder.
            if (getcwd(cwd, sizeof cwd)) dir = cwd;
        }
        int32_t f = flags;
        // The text arguments are temporaries that live until this call returns, so a handler must
        // copy what it wants to keep.
        result = selectFileHandler(Cut(title, 255).c_str(), dir.c_str(), Cut(filter, 255).c_str(),
                                   Cut(defaultExtension, 9).c_str(), name.data(),
                                   static_cast<int32_t>(name.size()), &f, SQL_hParentWindow());
        // Forces a terminator in case the handler filled the whole buffer; the conversion to
        // std::string below depends on it.
        name.back() = '\0';
        // The flags go back to the caller even when the dialog was cancelled.
        flags = f;
        fileName = (result == 1) ? std::string(name.data()) : std::string();
        // Any answer other than 1 is reported as cancel, so callers see just 1 or 2 from a
        // handler.
        if (result != 1) result = 2;
    } else {
        fileName.clear();
    }
    S().lastButton = result;
    TraceLine("Selected file: " + fileName);
    TraceLine("Flags: " + std::to_string(flags));
    return TraceLeave(result);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SelectFile");
}

// SPDX-License-Identifier: Apache-2.0
// The main window's menu and accelerator table as data, and the command ids the main window
// dispatches. Both realisations of the window-system layer build their menus from this table.
#pragma once

#include <cstdint>
#include <vector>

namespace tav {

// Command ids (menu items, accelerators and the commands the program sends itself).
inline constexpr int32_t kCmdNewProject = 10;
inline constexpr int32_t kCmdOpenProject = 11;
inline constexpr int32_t kCmdSave = 12;
inline constexpr int32_t kCmdSaveAs = 13;
inline constexpr int32_t kCmdPrint = 14;
inline constexpr int32_t kCmdExit = 15;
inline constexpr int32_t kCmdEditProject = 16;
inline constexpr int32_t kCmdOpenText = 17;
inline constexpr int32_t kCmdUndo = 20;
inline constexpr int32_t kCmdCut = 21;
inline constexpr int32_t kCmdCopy = 22;
inline constexpr int32_t kCmdPaste = 23;
inline constexpr int32_t kCmdDelete = 24;
inline constexpr int32_t kCmdSelectAll = 25;
inline constexpr int32_t kCmdTrainWords = 30;
inline constexpr int32_t kCmdTrainPairs = 31;
inline constexpr int32_t kCmdPurgeWords = 36;
inline constexpr int32_t kCmdPurgePairs = 37;
inline constexpr int32_t kCmdPurgeArgs = 38;
inline constexpr int32_t kCmdTrainArgs = 39;
inline constexpr int32_t kCmdFont = 40;
inline constexpr int32_t kCmdCompact = 42;
inline constexpr int32_t kCmdHelp = 50;
inline constexpr int32_t kCmdAbout = 51;
inline constexpr int32_t kCmdWebSite = 52;
inline constexpr int32_t kCmdScore = 60;
inline constexpr int32_t kCmdTopWords = 70;
inline constexpr int32_t kCmdTopPairs = 71;
inline constexpr int32_t kCmdTopArgs = 73;
inline constexpr int32_t kCmdDatabaseStats = 74;
inline constexpr int32_t kCmdAgreement = 76;      // available without a project: it can read a log
inline constexpr int32_t kCmdCharts = 77;         // so are the charts
inline constexpr int32_t kCmdCrossValidate = 75;  // with the project, as the other items 70..75
inline constexpr int32_t kCmdNeedsHuman = 72;     // the flagged essays of the last run
inline constexpr int32_t kCmdLearningCurve = 78;  // with the project, as Cross-validate
inline constexpr int32_t kCmdAllowEraseWords = 80;
inline constexpr int32_t kCmdAllowTrainArgs = 85;
inline constexpr int32_t kCmdEraseWords = 86;
inline constexpr int32_t kCmdErasePairs = 87;
inline constexpr int32_t kCmdEraseArgs = 88;
inline constexpr int32_t kCmdOpenCurrentProject = 101;
inline constexpr int32_t kCmdRecentFirst = 201;  // recent projects 201..206
inline constexpr int32_t kCmdRecentLast = 206;
inline constexpr int32_t kRecentSeparatorId = 2401;

// One menu entry; id 0 is a separator. `grayed` is the state the menu starts with.
struct MenuItem {
    int32_t id;
    const char* text;
    bool grayed;
};

// A menu of the bar. A bar entry with `command` set is a command on the bar itself (Score).
struct Menu {
    const char* title;
    int32_t command;  // 0 for a popup menu
    std::vector<MenuItem> items;
};

const std::vector<Menu>& MenuTable();

// The items that sit at the recent-projects place: inserted before Exit.
inline constexpr int32_t kRecentInsertBefore = kCmdExit;

// Accelerators: the key in Qt's portable text form ("Ctrl+N", "Shift+Del") and its command.
struct Accelerator {
    const char* key;
    int32_t command;
};

const std::vector<Accelerator>& AcceleratorTable();

// The items grayed when the main window is created.
const std::vector<int32_t>& GrayedAtCreate();

// The item an Options toggle (80..85) unlocks, or 0 for any other id.
int32_t UnlockedBy(int32_t toggle);

}  // namespace tav

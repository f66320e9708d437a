// SPDX-License-Identifier: Apache-2.0
#include "ui/menu_table.h"

namespace tav {

// Holds the menus, shortcuts and initial gray list as static tables, each built on the first call
// and then shared by const reference. Command ids tie them together, partly as plain numbers, so
// changing an id means changing it in each table, in UnlockedBy and in the header's constants. The
// grayed flag of an item and the list from GrayedAtCreate are separate: 16 is ungrayed in the
// table but is in the list.
const std::vector<Menu>& MenuTable() {
    // Row order is menu order, which HeadlessWindowSystem copies. Separator rows carry a null
    // text, so a reader must test the id before making a string of it.
    static const std::vector<Menu> table = {
        {"&File",
         0,
         {{11, "&Open Project...\tCtrl+Shift+O", false},
          {10, "&New Project\tCtrl+N", false},
          {16, "&Edit Project", false},
          {17, "Open Log/Text\tCtrl+O", false},
          {12, "&Save\tCtrl+S", false},
          {13, "Save &As...", false},
          {0, nullptr, false},
          {14, "&Print...\tCtrl+P", false},
          {0, nullptr, false},
          {15, "E&xit", false}}},
        {"&Edit",
         0,
         {{20, "&Undo\tCtrl+Z", false},
          {0, nullptr, false},
          {21, "Cu&t\tCtrl+X", false},
          {22, "&Copy\tCtrl+C", false},
          {23, "&Paste\tCtrl+V", false},
          {0, nullptr, false},
          {25, "&Select All", false}}},
        {"&Train",
         0,
         {{30, "&Words", true},
          {31, "Word &Pairs", true},
          {39, "&Arguments", true},
          {0, nullptr, false},
          {36, "Purge Infreq Words", false},
          {37, "Purge Infreq Word Pairs", false},
          {38, "Purge Infreq Arguments", false},
          {0, nullptr, false},
          {42, "&Compact database", false}}},
        {"Score", kCmdScore, {}},
        {"E&valuate",
         0,
         {{74, "Database Stats", false},
          {70, "Top &Words", false},
          {71, "Top Word &Pairs", false},
          {73, "Top &Args", false},
          {0, nullptr, false},
          {kCmdAgreement, "A&greement", false},
          {kCmdCharts, "&Charts", false},
          {kCmdCrossValidate, "Cross-&validate...", true},
          {kCmdLearningCurve, "&Learning Curve...", true},
          {kCmdNeedsHuman, "&Needs a Human...", true}}},
        {"&Options",
         0,
         {{80, "Allow Erase Words", false},
          {81, "Allow Erase Word Pairs", false},
          {82, "Allow Erase Arguments", false},
          {0, nullptr, false},
          {83, "Allow Train Words", false},
          {84, "Allow Train Word Pairs", false},
          {85, "Allow Train Arguments", false},
          {0, nullptr, false},
          {86, "Erase Words", true},
          {87, "Erase Word Pairs", true},
          {88, "Erase Arguments", true},
          {0, nullptr, false},
          {40, "&Font...", false}}},
        {"&Help",
         0,
         {{50, "&Help\tF1", false}, {52, "&Web site", false}, {51, "&About Tavolin...", false}}},
    };
    return table;
}

// A command may have several keys, as undo has Ctrl+Z and Alt+Backspace. Del leads to command 24,
// which has no menu item.
const std::vector<Accelerator>& AcceleratorTable() {
    // Ctrl+O opens Log/Text (17); Open Project (11) has Ctrl+Shift+O, and each item shows its key.
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", kCmdNewProject}, {"Ctrl+O", kCmdOpenText}, {"Ctrl+S", kCmdSave},
        {"Ctrl+P", kCmdPrint},      {"Ctrl+Z", kCmdUndo},     {"Alt+Backspace", kCmdUndo},
        {"Ctrl+X", kCmdCut},        {"Shift+Del", kCmdCut},   {"Ctrl+C", kCmdCopy},
        {"Ctrl+Ins", kCmdCopy},     {"Ctrl+V", kCmdPaste},    {"Shift+Ins", kCmdPaste},
        {"Del", kCmdDelete},        {"F1", kCmdHelp},         {"Ctrl+Shift+O", kCmdOpenProject},
    };
    return table;
}

const std::vector<int32_t>& GrayedAtCreate() {
    // The lambda runs once, when the static is first initialised, so the loops are not repeated on
    // later calls.
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v = {16, 12, 13, 14};
        // The range also covers ids without a menu item, such as 32 to 35, so whoever applies the
        // list must accept unknown ids, as MenuEnable in HeadlessWindowSystem does.
        for (int32_t id = 30; id <= 39; ++id) v.push_back(id);
        v.push_back(60);
        // Stops at 75 because 76 and 77 also work without a project; 78 needs one and is added on
        // its own.
        for (int32_t id = 70; id <= 75; ++id) v.push_back(id);
        v.push_back(kCmdLearningCurve);
        // Only the toggles are listed; the erase commands 86 to 88 are already grayed in the menu
        // table.
        for (int32_t id = 80; id <= 85; ++id) v.push_back(id);
        v.push_back(42);
        return v;
    }();
    return ids;
}

// Written out case by case because no single offset fits: 80 to 82 lead to 86 to 88, but 83 to 85
// lead to 30, 31 and 39.
int32_t UnlockedBy(int32_t toggle) {
    switch (toggle) {
        case 80:
            return kCmdEraseWords;
        case 81:
            return kCmdErasePairs;
        case 82:
            return kCmdEraseArgs;
        case 83:
            return kCmdTrainWords;
        case 84:
            return kCmdTrainPairs;
        case 85:
            return kCmdTrainArgs;
        default:
            // Zero cannot be mistaken for a command, since it is the separator id.
            return 0;
    }
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "commands/trained_state.h"

#include <odelix.h>

#include "project/project_info.h"
#include "project/store_sql.h"
#include "training/store_queries.h"
#include "ui/menu_table.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Asks the database how many essays and which kinds of token are trained, and turns the answer
// into a refusal or into menu states and hints. RefuseUntrained and RefreshTrainedItems both rely
// on ReadTrained. When it has no answer, the first refuses nothing and the second leaves Score and
// the top lists as they are.
constexpr char kTrainFirst[] =
    "Nothing is trained yet: check Options > Allow Train Words, then choose Train > Words";
constexpr char kOpenFirst[] = "No project is open: File > Open Project or File > New Project first";

// The zeros mean "nothing trained" only when `known` is true; otherwise they are just the
// defaults.
struct Trained {
    bool known = false;  // the database answered
    double essays = 0;
    bool kinds[3] = {};  // words, word pairs, arguments
};

// A project name alone is not enough, because ReadTrained queries the database right after this
// test.
bool ProjectOpen() {
    return !gProject.sname.empty() && SQL_DatabaseIsOpen(1) != 0;
}

Trained ReadTrained() {
    Trained t;
    if (!ProjectOpen()) return t;
    double total = 0;
    // The total has to come back, so any result but 1 is no answer; the kinds query below fails
    // only on a negative result.
    if (QueryRow(EssayTotalSql(), 1, &total) != 1) return t;
    double kinds[3] = {};
    // An empty calib answers one row of NULLs, which read as 0.
    if (QueryRow(CalibKindsSql(), 3, kinds) < 0) return t;
    SQL_ErrorClearAll();
    t.known = true;
    t.essays = total;
    for (int k = 0; k < 3; ++k) t.kinds[k] = kinds[k] > 0;
    return t;
}

// An item's state with the reason it is gray, or none when it is available.
void Offer(int32_t id, bool available, const std::string& why) {
    Ws().MenuEnable(id, available);
    Ws().MenuHint(id, available ? std::string() : why);
}

}  // namespace

bool RefuseUntrained(const std::string& title) {
    const Trained t = ReadTrained();
    // An unknown state must not be reported as an untrained project, so the command that asks may
    // go on.
    if (!t.known || t.essays > 0) return false;
    Ws().MessageBox(std::string("The project ") + gProject.sname +
                        " has nothing trained yet, so there is nothing to score or list.\r\n"
                        "Check Options > Allow Train Words, then choose Train > Words.",
                    title, Buttons::Ok, Icon::Information);
    return true;
}

void RefreshTrainedItems() {
    struct Unlocked {
        int32_t item, toggle;
        const char* why;
    };
    static const Unlocked kUnlocked[] = {
        {kCmdTrainWords, 83, "Check Options > Allow Train Words first"},
        {kCmdTrainPairs, 84, "Check Options > Allow Train Word Pairs first"},
        {kCmdTrainArgs, 85, "Check Options > Allow Train Arguments first"},
        {kCmdEraseWords, 80, "Check Options > Allow Erase Words first"},
        {kCmdErasePairs, 81, "Check Options > Allow Erase Word Pairs first"},
        {kCmdEraseArgs, 82, "Check Options > Allow Erase Arguments first"},
    };
    // Only hints change without a project. In the first loop an item that is still enabled gets an
    // empty hint, which clears an older one.
    if (!ProjectOpen()) {
        for (const int32_t id : {kCmdScore, kCmdTopWords, kCmdTopPairs, kCmdTopArgs,
                                 kCmdDatabaseStats, kCmdCrossValidate, kCmdEditProject}) {
            Ws().MenuHint(id, Ws().MenuEnabled(id) ? "" : kOpenFirst);
        }
        for (const Unlocked& u : kUnlocked) Ws().MenuHint(u.item, kOpenFirst);
        return;
    }
    // The states of the train and erase items are only read here, and the hint follows them. This
    // comes before the database is asked, so these hints are right even when it does not answer.
    for (const Unlocked& u : kUnlocked) {
        Ws().MenuHint(u.item, Ws().MenuEnabled(u.item) ? "" : u.why);
    }
    const Trained t = ReadTrained();
    if (!t.known) return;
    const bool any = t.essays > 0;
    Offer(kCmdScore, any, kTrainFirst);
    // Essays and tokens of the kind are both needed: with 40 essays and words but no word pairs,
    // Score and Top Words open while Top Pairs stays gray with its own reason.
    Offer(kCmdTopWords, any && t.kinds[0], kTrainFirst);
    Offer(
        kCmdTopPairs, any && t.kinds[1],
        "No word pairs are trained yet: Options > Allow Train Word Pairs, then Train > Word Pairs");
    Offer(kCmdTopArgs, any && t.kinds[2],
          "No arguments are trained yet: Options > Allow Train Arguments, then Train > Arguments");
}

std::string FirstStepsText() {
    return "First steps:\n"
           "1. File > New Project: name the project and choose a training folder for each "
           "score group (or File > Open Project).\n"
           "2. Options > Allow Train Words, then Train > Words: the program learns from the "
           "training essays.\n"
           "3. Score: score the trial or new essays; Evaluate shows the agreement and the "
           "charts.\n"
           "Help (F1) explains every menu.";
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "qt/scoring_dialogs_qt.h"

#include <QPointer>
#include <QWidget>

#include "project/project_info.h"
#include "qt/error_list_window_qt.h"
#include "qt/modal_run_qt.h"
#include "qt/needs_human_window_qt.h"
#include "qt/scoring_options_dialog_qt.h"
#include "scoring/error_list.h"
#include "scoring/run_record.h"
#include "scoring/score_essays.h"

namespace tav {

void InstallScoringDialogs(QWidget* owner) {
    SetScoringOptionsDialogHook([](ScoringOptions& options) {
        ScoringOptionsDialog dialog(options, gProject.sname);
        if (RunModal(dialog) != QDialog::Accepted) return 0;
        dialog.StoreInto(options);
        return 1;
    });
    SetErrorListHook([owner = QPointer<QWidget>(owner)](MisclassificationList& list, int32_t what,
                                                        int32_t groups) {
        ErrorListWindow window(list, what, groups, owner);
        return RunModal(window) == QDialog::Accepted ? 1 : 0;
    });
    // Set runs count each essay's words, so that Needs a Human can flag the essays with few
    // known words or an unusual length.
    SetEssayEvidenceWanted(true);
    InstallNeedsHumanWindow(owner);
}

void RemoveScoringDialogs() {
    SetScoringOptionsDialogHook(nullptr);
    SetErrorListHook(nullptr);
    SetEssayEvidenceWanted(false);
    InstallNeedsHumanWindow(nullptr);
}

}  // namespace tav

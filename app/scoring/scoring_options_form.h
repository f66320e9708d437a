// SPDX-License-Identifier: Apache-2.0
// The rules of the scoring options dialog without a window: which boxes are checked, enabled
// and how the log box reads as the dialog opens and after each click, and what Score writes
// back into the scoring options. The desktop dialog mirrors this state into its controls.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "training/scoring_options.h"

namespace tav {

// Control ids of the dialog. The What options follow id = 235 + 5 x What.
namespace options_id {
inline constexpr int32_t kFrame = 200, kNote = 205, kWhatLabel = 210, kCodeLabel = 215,
                         kIncludeLabel = 220, kModelLabel = 225, kOptionsLabel = 310;
inline constexpr int32_t kTrial = 240, kTrain = 245, kNew = 250, kOne = 255;
inline constexpr int32_t kMultinomial = 256, kBernoulli = 258, kStemmed = 260;
inline constexpr int32_t kStopWords = 265, kCommon = 270, kRare = 272, kLowInfo = 273;
inline constexpr int32_t kWords = 275, kPhrases = 280, kArguments = 285;
inline constexpr int32_t kShowErrors = 262, kLogAll = 264;
inline constexpr int32_t kScore = 230, kCancel = 235;
inline constexpr int32_t kOneEssayEdit = 405;
}  // namespace options_id

// The Stop Words state kept while Stemmed is checked; it outlives the dialog (0 at start).
inline int32_t gRememberedStopWords = 0;

class ScoringOptionsForm {
  public:
    // The dialog as it opens on `options`; `sname` names the scoring log in the log box.
    ScoringOptionsForm(const ScoringOptions& options, const std::string& sname);

    // A click on an option (it becomes selected) or a check box (it flips), followed by the
    // control's change handler. Other ids are ignored.
    void Click(int32_t id);

    bool Checked(int32_t id) const;
    bool Enabled(int32_t id) const;
    std::string LogCaption() const;
    // True while the one-essay window belongs open (after a click on One, until another What).
    bool OneEssayWanted() const { return oneEssayWanted_; }
    int32_t What() const;

    // Score: the choices, whether their boxes are enabled or not, and the one essay's text.
    void Store(ScoringOptions& options, const std::string& oneEssayText) const;

  private:
    struct Box {
        bool checked = false;
        bool enabled = true;
    };
    void Select(int32_t id);
    void OnWhat(int32_t id);
    void OnStemmed();
    void OnLog();

    std::map<int32_t, Box> boxes_;
    std::string sname_;
    bool newLogCaption_ = false;
    bool oneEssayWanted_ = false;
    int32_t logAll_ = 0;  // the log box's last state that the user gave it
};

}  // namespace tav

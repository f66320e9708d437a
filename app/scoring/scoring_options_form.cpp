// SPDX-License-Identifier: Apache-2.0
#include "scoring/scoring_options_form.h"

#include "text/store_numbers.h"

namespace tav {

using namespace options_id;

namespace {

// Membership in these three tables decides how a click acts: an id in either of the first two
// excludes the others in its table, one in the third flips on its own.
constexpr int32_t kWhatIds[] = {kTrial, kTrain, kNew, kOne};
constexpr int32_t kModelIds[] = {kMultinomial, kBernoulli};
constexpr int32_t kCheckIds[] = {kStemmed, kStopWords, kCommon,    kRare,       kLowInfo,
                                 kWords,   kPhrases,   kArguments, kShowErrors, kLogAll};

bool IsIn(int32_t id, const auto& ids) {
    for (const int32_t candidate : ids) {
        if (candidate == id) return true;
    }
    return false;
}

// Only ASCII A to Z change; any other byte, such as part of a UTF-8 character, passes through as
// it is.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

ScoringOptionsForm::ScoringOptionsForm(const ScoringOptions& o, const std::string& sname)
    : sname_(sname), logAll_(o.LogAll) {
    // Each known id gets its entry here, because Click, Checked and Enabled look ids up with find
    // and treat one without an entry as not a box.
    for (const int32_t id : kWhatIds) boxes_[id] = {};
    for (const int32_t id : kModelIds) boxes_[id] = {};
    for (const int32_t id : kCheckIds) boxes_[id] = {};

    // A value outside 1 to 4 opens as 1. The id then follows by arithmetic: 3 gives 235 + 15 =
    // 250, which is kNew.
    const int32_t what = o.What >= 1 && o.What <= 4 ? o.What : 1;
    Select(235 + 5 * what);
    boxes_[kWords].checked = o.Words != 0;
    boxes_[kPhrases].checked = o.Phrases != 0;
    boxes_[kArguments].checked = o.Arguments != 0;
    boxes_[kShowErrors].checked = o.ShowErrors != 0;
    boxes_[kStemmed].checked = o.Stemmed != 0;
    boxes_[kStopWords].checked = o.StopWords != 0;
    boxes_[kCommon].checked = o.CommonWords != 0;
    boxes_[kRare].checked = o.RareTokens != 0;
    boxes_[kLowInfo].checked = o.LowInfoTokens != 0;
    Select(o.Model == kModelBernoulli ? kBernoulli : kMultinomial);
    // The log box starts unchecked whatever the options hold.

    // A stemmed scoring never includes stop words from the dialog, also when it opens stemmed.
    if (boxes_[kStemmed].checked) boxes_[kStopWords].enabled = false;
    // One opens its window; New keeps its log box checked, since a New run's report points
    // at the log it writes.
    if (what == kScoreOneEssay || what == kScoreNew) OnWhat(235 + 5 * what);
}

// Checks one id and clears the rest of its group, without running a change handler. An id that is
// not a What option is taken for a model, so a check box id passed here would clear both models.
void ScoringOptionsForm::Select(int32_t id) {
    const bool what = IsIn(id, kWhatIds);
    if (what) {
        for (const int32_t other : kWhatIds) boxes_[other].checked = other == id;
    } else {
        for (const int32_t other : kModelIds) boxes_[other].checked = other == id;
    }
}

void ScoringOptionsForm::Click(int32_t id) {
    auto it = boxes_.find(id);
    if (it == boxes_.end() || !it->second.enabled) return;
    if (IsIn(id, kWhatIds)) {
        Select(id);
        OnWhat(id);
    } else if (IsIn(id, kModelIds)) {
        Select(id);
    } else {
        // The flip comes first, since both handlers read the box's new state.
        it->second.checked = !it->second.checked;
        if (id == kStemmed) OnStemmed();
        if (id == kLogAll) OnLog();
    }
}

void ScoringOptionsForm::OnWhat(int32_t id) {
    Box& errors = boxes_[kShowErrors];
    Box& log = boxes_[kLogAll];
    if (id == kOne) {
        errors.enabled = false;
        log.enabled = false;
        oneEssayWanted_ = true;
        // Returning here leaves the checks of both boxes and the log caption as the previous
        // choice set them.
        return;
    }
    oneEssayWanted_ = false;
    newLogCaption_ = id == kNew;
    errors.enabled = id != kNew;
    log.enabled = true;
    // New forces the check without touching logAll_, so a later click on Trial or Train brings
    // back the remembered state.
    log.checked = id == kNew || logAll_ != 0;
}

void ScoringOptionsForm::OnStemmed() {
    Box& stop = boxes_[kStopWords];
    if (boxes_[kStemmed].checked) {
        // The state must be saved before the next line clears it: a checked box is kept as 1, and
        // unchecking Stemmed then checks it again.
        gRememberedStopWords = stop.checked ? 1 : 0;
        stop.checked = false;
        stop.enabled = false;
    } else {
        stop.enabled = true;
        stop.checked = gRememberedStopWords != 0;
    }
}

void ScoringOptionsForm::OnLog() {
    Box& log = boxes_[kLogAll];
    // Under New the box is already checked, so a click flips it off, stores 0 here and is then
    // checked again below; moving on to Trial afterwards shows it unchecked.
    logAll_ = log.checked ? 1 : 0;
    if (boxes_[kNew].checked) log.checked = true;  // a New run always writes its log
}

bool ScoringOptionsForm::Checked(int32_t id) const {
    auto it = boxes_.find(id);
    return it != boxes_.end() && it->second.checked;
}

bool ScoringOptionsForm::Enabled(int32_t id) const {
    auto it = boxes_.find(id);
    // An id without a box counts as enabled, though Checked reports it as unchecked.
    return it == boxes_.end() || it->second.enabled;
}

std::string ScoringOptionsForm::LogCaption() const {
    // With the name "Essays" this reads "Log all in essays.csv", or "Log all in essaysnew.csv"
    // after New.
    return "Log all in " + Lower(sname_) + (newLogCaption_ ? "new.csv" : ".csv");
}

int32_t ScoringOptionsForm::What() const {
    for (int32_t what = 1; what <= 4; ++what) {
        if (Checked(235 + 5 * what)) return what;
    }
    return 0;
}

void ScoringOptionsForm::Store(ScoringOptions& o, const std::string& oneEssayText) const {
    // What gives 0 when no option is checked, and the stored choice is then kept.
    if (const int32_t what = What(); what != 0) o.What = what;
    o.Model = Checked(kMultinomial) ? kModelMultinomial : kModelBernoulli;
    const auto flag = [this](int32_t id) { return Checked(id) ? 1 : 0; };
    o.Words = flag(kWords);
    o.Phrases = flag(kPhrases);
    o.Arguments = flag(kArguments);
    o.Stemmed = flag(kStemmed);
    o.StopWords = flag(kStopWords);
    o.CommonWords = flag(kCommon);
    o.RareTokens = flag(kRare);
    o.LowInfoTokens = flag(kLowInfo);
    o.ShowErrors = flag(kShowErrors);
    o.LogAll = flag(kLogAll);
    o.OneEssayText = oneEssayText;
}

}  // namespace tav

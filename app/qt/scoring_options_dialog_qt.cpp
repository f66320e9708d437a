// SPDX-License-Identifier: Apache-2.0
#include "qt/scoring_options_dialog_qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "qt/dialog_units_qt.h"
#include "qt/one_essay_window_qt.h"
#include "qt/window_place_qt.h"

namespace tav {

using namespace options_id;

namespace {

struct Control {
    int32_t id;
    enum Kind { Label, Option, Check, Frame, Button } kind;
    const char* text;
    int x, y, width, height;
};

// The dialog's controls in dialog units, the frame first so that its rows lie above it.
constexpr Control kControls[] = {
    {kFrame, Control::Frame, "", 2, 36, 212, 50},
    {kWhatLabel, Control::Label, "What", 12, 12, 24, 10},
    {kTrial, Control::Option, "Trial", 52, 12, 26, 10},
    {kTrain, Control::Option, "Train", 84, 12, 28, 10},
    {kNew, Control::Option, "New", 120, 12, 26, 10},
    {kOne, Control::Option, "One", 154, 12, 24, 10},
    {kModelLabel, Control::Label, "Model", 12, 26, 26, 8},
    {kMultinomial, Control::Option, "Multinomial", 52, 26, 49, 6},
    {kBernoulli, Control::Option, "Bernoulli", 102, 26, 40, 6},
    {kStemmed, Control::Check, "Stemmed", 152, 26, 70, 8},
    {kIncludeLabel, Control::Label, "Include", 12, 46, 39, 12},
    {kStopWords, Control::Check, "Stop Words", 52, 46, 48, 8},
    {kCommon, Control::Check, "Common Tokens", 123, 46, 60, 10},
    {kRare, Control::Check, "Rare Tokens", 52, 58, 48, 8},
    {kLowInfo, Control::Check, "Low Info Tokens", 123, 58, 60, 10},
    {kCodeLabel, Control::Label, "Code", 12, 72, 39, 12},
    {kWords, Control::Check, "Words", 52, 74, 32, 6},
    {kPhrases, Control::Check, "Phrases", 85, 74, 35, 10},
    {kArguments, Control::Check, "Arguments", 123, 74, 44, 10},
    {kOptionsLabel, Control::Label, "Options", 12, 94, 39, 10},
    {kShowErrors, Control::Check, "Show Errors", 52, 94, 70, 8},
    {kLogAll, Control::Check, "", 121, 94, 80, 8},
    {kNote, Control::Label,
     "If you change an option within the frame, Tavolin will recalculate the database "
     "probabilities before scoring.",
     8, 107, 194, 36},
    {kScore, Control::Button, "Score", 40, 135, 48, 12},
    {kCancel, Control::Button, "Cancel", 120, 135, 40, 12},
};

}  // namespace

ScoringOptionsDialog::ScoringOptionsDialog(const ScoringOptions& options, const std::string& sname)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      form_(options, sname) {
    setWindowTitle(QStringLiteral("Scoring and Recalculation Options"));
    Build();
    ShowForm();
}

void ScoringOptionsDialog::Build() {
    // Each option group is exclusive on its own, as the classic groups of option buttons are.
    auto* what = new QButtonGroup(this);
    auto* model = new QButtonGroup(this);
    std::vector<std::pair<const Control*, QWidget*>> made;
    for (const Control& c : kControls) {
        QWidget* widget = nullptr;
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
            case Control::Label: {
                auto* label = new QLabel(text, this);
                label->setWordWrap(c.id == kNote);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                widget = label;
                break;
            }
            case Control::Frame:
                widget = new QGroupBox(this);
                break;
            case Control::Option: {
                auto* option = new QRadioButton(text, this);
                (c.id == kMultinomial || c.id == kBernoulli ? model : what)->addButton(option);
                boxes_[c.id] = option;
                widget = option;
                break;
            }
            case Control::Check: {
                auto* box = new QCheckBox(text, this);
                boxes_[c.id] = box;
                widget = box;
                break;
            }
            case Control::Button: {
                auto* button = new QPushButton(text, this);
                button->setDefault(c.id == kScore);
                if (c.id == kScore) {
                    connect(button, &QPushButton::clicked, this, &QDialog::accept);
                } else {
                    connect(button, &QPushButton::clicked, this, &QDialog::reject);
                }
                widget = button;
                break;
            }
        }
        widget->setObjectName(IdName(c.id));
        made.emplace_back(&c, widget);
    }

    // Qt's option buttons and check boxes are wider than the classic ones: the whole layout
    // widens by one factor, so that every text shows and the rows keep their proportions. (The
    // log box's caption follows the project's name; it gets the room up to the right edge.)
    const auto isBox = [](const Control& c) {
        return c.kind == Control::Option || c.kind == Control::Check;
    };
    widen_ = 1.0;
    for (const auto& [c, widget] : made) {
        if (!isBox(*c) || c->id == kLogAll) continue;
        const int designed = DialogRect(*this, 0, 0, c->width, 0).width();
        widen_ = std::max(widen_, static_cast<double>(widget->sizeHint().width()) / designed);
    }
    const QRect place = Widened(20, 20, 216, 162);
    setFixedSize(place.size());
    move(place.topLeft());
    for (const auto& [c, widget] : made) {
        QRect rect = Widened(c->x, c->y, c->width, c->height);
        // The boxes also need a little more height than the designed rows; they keep their place.
        if (isBox(*c)) rect.setHeight(std::max(rect.height(), widget->sizeHint().height()));
        widget->setGeometry(rect);
    }
    for (const auto& [id, box] : boxes_) {
        const int32_t clicked = id;
        connect(box, &QAbstractButton::clicked, this, [this, clicked] { OnClick(clicked); });
    }
}

// Puts the form's state into the controls; setting a state by program sends no click.
void ScoringOptionsDialog::ShowForm() {
    for (const auto& [id, box] : boxes_) {
        // An exclusive group cannot uncheck its checked member directly: checking another does.
        if (form_.Checked(id) || !qobject_cast<QRadioButton*>(box))
            box->setChecked(form_.Checked(id));
        box->setEnabled(form_.Enabled(id));
    }
    QAbstractButton* log = boxes_.at(kLogAll);
    log->setText(QString::fromStdString(form_.LogCaption()));
    log->resize(std::max(log->width(), std::min(log->sizeHint().width(), width() - log->x())),
                log->height());
}

QRect ScoringOptionsDialog::Widened(int x, int y, int width, int height) const {
    const QRect r = DialogRect(*this, x, y, width, height);
    return QRect(static_cast<int>(r.x() * widen_), r.y(), static_cast<int>(r.width() * widen_),
                 r.height());
}

void ScoringOptionsDialog::OnClick(int32_t id) {
    form_.Click(id);
    ShowForm();
    if (id == kOne && form_.OneEssayWanted()) OpenOneEssay();
    if (!form_.OneEssayWanted() && oneEssay_) oneEssay_->close();
}

void ScoringOptionsDialog::OpenOneEssay() {
    if (!oneEssay_) {
        oneEssay_ = new OneEssayWindow(this);
        // Beside the dialog, so that its Score and Cancel buttons stay in view.
        PlaceBeside(*oneEssay_, *this);
    }
    oneEssay_->show();
    oneEssay_->raise();
    oneEssay_->activateWindow();
    oneEssay_->Edit()->setFocus();
}

bool ScoringOptionsDialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // Opened on a One run: its window comes back, empty, with the keyboard in it, once the
    // dialog itself is active (else the dialog's activation would take the keyboard back).
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        if (form_.OneEssayWanted()) OpenOneEssay();
    }
    return handled;
}

void ScoringOptionsDialog::done(int result) {
    essay_ = oneEssay_ ? oneEssay_->EssayBytes() : std::string();
    if (oneEssay_) oneEssay_->close();
    QDialog::done(result);
}

void ScoringOptionsDialog::StoreInto(ScoringOptions& options) const {
    form_.Store(options, essay_);
}

}  // namespace tav

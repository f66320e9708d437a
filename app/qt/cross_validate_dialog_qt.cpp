// SPDX-License-Identifier: Apache-2.0
#include "qt/cross_validate_dialog_qt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "text/store_numbers.h"

namespace tav {

namespace {

// Lets the user edit a CrossValidationSettings. The constructor copies the settings into the
// controls, bringing numbers into the range a control can hold, and StoreInto copies the controls
// back. Nothing is written in between, so a cancelled dialog changes nothing as long as StoreInto
// is called only after acceptance.
constexpr int kFewestFolds = 2, kMostFolds = 20;

// Returns the widget with its own type, so that a control can be made, named and stored in one
// expression.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

CrossValidateDialog::CrossValidateDialog(const CrossValidationSettings& settings, QWidget* owner)
    : QDialog(owner) {
    setWindowTitle("Cross-validate");
    folds_ = Named(new QSpinBox(this), "folds");
    folds_->setRange(kFewestFolds, kMostFolds);
    // Settings from elsewhere may lie outside the limits: 50 folds open as 20, and 0 as 2.
    folds_->setValue(std::clamp(settings.folds, kFewestFolds, kMostFolds));
    seed_ = Named(new QSpinBox(this), "seed");
    seed_->setRange(0, INT_MAX);
    // The minimum is taken in 64 bits before the cast, so a large seed cannot wrap to a negative
    // number: 5000000000 opens as 2147483647.
    seed_->setValue(static_cast<int>(std::min<uint64_t>(settings.seed, INT_MAX)));
    // Both radio buttons have the dialog as parent, which makes them exclude each other. Any model
    // other than kModelBernoulli opens as multinomial.
    multinomial_ = Named(new QRadioButton("Multinomial", this), "multinomial");
    bernoulli_ = Named(new QRadioButton("Multivariate Bernoulli", this), "bernoulli");
    (settings.options.Model == kModelBernoulli ? bernoulli_ : multinomial_)->setChecked(true);
    words_ = Named(new QCheckBox("Words", this), "words");
    phrases_ = Named(new QCheckBox("Word pairs", this), "phrases");
    arguments_ = Named(new QCheckBox("Arguments", this), "arguments");
    words_->setChecked(settings.options.Words != 0);
    phrases_->setChecked(settings.options.Phrases != 0);
    arguments_->setChecked(settings.options.Arguments != 0);

    auto* models = new QVBoxLayout;
    models->addWidget(multinomial_);
    models->addWidget(bernoulli_);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(words_);
    kinds->addWidget(phrases_);
    kinds->addWidget(arguments_);
    auto* form = new QFormLayout;
    form->addRow("&Folds:", folds_);
    form->addRow("&Seed:", seed_);
    form->addRow("Model:", models);
    form->addRow("Token kinds:", kinds);

    auto* note = new QLabel(
        "Each group's training essays are dealt into the folds; every fold is scored by a model "
        "trained on the others, in scratch databases. The project's database is not changed.",
        this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the text changes; the button keeps its accept role, so it still fires accepted.
    buttons->button(QDialogButtonBox::Ok)->setText("&Run");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("run");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

// Overwrites the folds, the seed, the model and the three token kinds; other members of the
// settings keep their values.
void CrossValidateDialog::StoreInto(CrossValidationSettings& settings) const {
    settings.folds = folds_->value();
    // The spin box starts at 0, so the cast never meets a negative value.
    settings.seed = static_cast<uint64_t>(seed_->value());
    ScoringOptions& o = settings.options;
    o.Model = bernoulli_->isChecked() ? kModelBernoulli : kModelMultinomial;
    o.Words = words_->isChecked() ? 1 : 0;
    o.Phrases = phrases_->isChecked() ? 1 : 0;
    o.Arguments = arguments_->isChecked() ? 1 : 0;
    // Runs after all three kinds are stored, so 0, 0, 0 becomes 1, 0, 0 while any other choice
    // stays as ticked.
    if (!o.Words && !o.Phrases && !o.Arguments) o.Words = 1;
}

}  // namespace tav

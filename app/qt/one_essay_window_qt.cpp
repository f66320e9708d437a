// SPDX-License-Identifier: Apache-2.0
#include "qt/one_essay_window_qt.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "qt/dialog_units_qt.h"
#include "qt/evidence_text_qt.h"
#include "scoring/scoring_options_form.h"

namespace tav {

// Takes one typed or pasted essay and, when an evidence model loads, shades the evidence over the
// text with a header below it. Each text change restarts a single-shot timer, and ShowEvidenceNow
// runs when the typing pauses, or when it is called directly. The model is loaded on the first
// such run and then kept with the window.
OneEssayWindow::OneEssayWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Put the one essay here."));
    // The designed size; the options dialog places it beside itself.
    resize(DialogRect(*this, 0, 0, 200, 144).size());

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("id%1").arg(options_id::kOneEssayEdit));
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    edit_->setTabChangesFocus(false);
    // The box follows the window's client area whenever the window changes size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);

    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(600);
    connect(pause_, &QTimer::timeout, this, [this] { ShowEvidenceNow(); });
    // Starting a running timer restarts it, so keys 300 ms apart cause no work until 600 ms after
    // the last one.
    connect(edit_, &QPlainTextEdit::textChanged, pause_, qOverload<>(&QTimer::start));
}

bool OneEssayWindow::ShowEvidenceNow() {
    // Loading is tried once per window: after a failure, later pauses return false at once, and a
    // model that appears afterwards is not picked up here.
    if (!modelTried_) {
        modelTried_ = true;
        auto model = std::make_unique<ScoringSnapshot>();
        if (LoadEvidenceModel(*model)) model_ = std::move(model);
    }
    if (!model_) return false;
    // Shaded over the text as it is: the shading never changes what was typed.
    const std::string bytes = edit_->toPlainText().toStdString();
    const EssayExplanation explained = ExplainEssay(bytes, *model_);
    const DisplayedEssay shown = DisplayEssay(bytes);
    QList<QTextEdit::ExtraSelection> shades;
    ShadeSpans(edit_, shown, explained.spans, shades);
    edit_->setExtraSelections(shades);
    // Deleting the old header also takes it out of the layout; otherwise a new one would pile up
    // below it at each pause. On the first run it is null, which delete accepts.
    delete header_;
    header_ = EvidenceHeader(explained, model_->Groups(), this);
    layout()->addWidget(header_);
    return true;
}

std::string OneEssayWindow::EssayBytes() const {
    QString text = edit_->toPlainText();
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "qt/one_essay_window_qt.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "qt/dialog_units_qt.h"
#include "scoring/scoring_options_form.h"

namespace tav {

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
}

std::string OneEssayWindow::EssayBytes() const {
    QString text = edit_->toPlainText();
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

}  // namespace tav

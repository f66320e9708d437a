// SPDX-License-Identifier: Apache-2.0
#include "qt/help_window_qt.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "qt/closable_window_qt.h"

namespace tav {

// Builds the window once, empty and hidden; ShowPage loads a page and brings it up, again for each
// later request.
HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("help");
    setWindowTitle(QStringLiteral("Tavolin Help"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpText");
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(browser_);
    MakeClosable(*this, *layout);
    resize(760, 600);
}

void HelpWindow::ShowPage(const QString& path) {
    // fromLocalFile takes the path literally, so a "#" or "%" in a folder name is not read as URL
    // syntax.
    browser_->setSource(QUrl::fromLocalFile(path));
    ShowWhole(*this);
}

}  // namespace tav

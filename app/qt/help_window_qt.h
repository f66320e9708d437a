// SPDX-License-Identifier: Apache-2.0
// The help window: the program's HTML help page in a text browser, so help works without a
// web browser. One window serves every request; links to web addresses open in the browser.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace tav {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* owner);
    void ShowPage(const QString& path);
    QTextBrowser& Browser() { return *browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace tav

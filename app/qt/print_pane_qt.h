// SPDX-License-Identifier: Apache-2.0
// Printing the editor pane (or its selection): its lines, wrapped at the page width so that
// nothing is lost, page after page on a QPrinter under a header naming the project, the date
// and the pane's name and over a footer "page N of M", with the small "Sending <name> to print
// spooler." window whose Cancel stops the job after the current page. The main window is disabled
// meanwhile; events are handled between pages.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace tav {

// The printing window (the classic "PrintDlgBox"): labels "Sending", the name (id10) and
// "to print spooler.", and the Cancel button (id2); it has no close box.
class PrintingWindow : public QDialog {
    Q_OBJECT
  public:
    PrintingWindow(QWidget* owner, const QString& name);
    bool Aborted() const { return aborted_; }

  protected:
    void reject() override;  // Cancel and Escape

  private:
    bool aborted_ = false;
};

// Prints every line of `pane` (of its selection when the printer's range is the selection) on
// `printer`, which is already set up (by the print dialog, or by a caller that prints to a PDF
// file); `project` names the open project in the header (none when empty). 1 printed or
// nothing to print; 0 when a page failed or the user cancelled.
int PrintPaneLines(QPrinter& printer, const QPlainTextEdit& pane, const QString& name,
                   QWidget* owner, const QString& project);

}  // namespace tav

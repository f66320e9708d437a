// SPDX-License-Identifier: Apache-2.0
// The editor pane of the main window: a plain-text editor holding at most kPaneLimit pane
// characters (a line end counts two), which reports every change and any lack of space. Text
// that does not fit is cut before it goes in, whether typed, pasted or put in by the program.
// What one command appends is a report: the view keeps the report's first line at its top, so
// the report is read from its start, whole when it fits.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>

namespace tav {

class Pane : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Pane(QWidget* parent = nullptr);

    // Length in pane characters: line ends count two, as PaneCount does.
    int32_t PaneLength() const;
    std::string PaneBytes() const;  // the text in pane form ("\r\n" line ends, UTF-8)
    void AppendBytes(const std::string& text);
    void SetBytes(const std::string& text);
    // The next append starts a new report (a command starts or ends).
    void BeginReport() { reportStart_ = -1; }

    static QString FromPaneForm(const std::string& paneForm);

  signals:
    void changed();
    void outOfSpace();
    // A local file was dropped on the pane (its text is not inserted).
    void fileDropped(const QString& path);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Room left when the selection is replaced.
    int32_t Room() const;
    // The start of `text` ("\n" line ends) that fits into `room`; reports when it is cut.
    QString Fit(const QString& text, int32_t room);
    // Scrolls the report's first line to the top of the view (as far as the text below allows).
    void ShowReport();

    int reportStart_ = -1;  // the line (block) the current report starts at; -1 before it has one
};

}  // namespace tav

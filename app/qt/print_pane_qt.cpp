// SPDX-License-Identifier: Apache-2.0
#include "qt/print_pane_qt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>

#include "qt/dialog_units_qt.h"

namespace tav {

// Prints a pane's lines page by page while a small modeless window offers Cancel. PrintPaneLines
// copies the lines, works out the page grid in printer units, disables the owner, shows the window
// and draws. After each page it handles pending events, which is when a click reaches reject().
// That only sets a flag and hides the window; the print loops read the flag, so the window has to
// live until PrintPaneLines deletes it.
PrintingWindow::PrintingWindow(QWidget* owner, const QString& name)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName("PrintDlgBox");
    setWindowTitle(QStringLiteral("Tavolin"));
    setModal(false);
    setFixedSize(DialogRect(*this, 0, 0, 100, 76).size());
    if (owner) move(owner->mapToGlobal(DialogRect(*this, 20, 20, 0, 0).topLeft()));

    const auto label = [this](const QString& text, int y, const char* id) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setGeometry(DialogRect(*this, 0, y, 100, 8));
        if (id) l->setObjectName(id);
        return l;
    };
    label(QStringLiteral("Sending"), 10, nullptr);
    // Plain text, so that a name containing "<" or "&" is shown as it is and not read as markup.
    label(name, 20, "id10")->setTextFormat(Qt::PlainText);
    label(QStringLiteral("to print spooler."), 30, nullptr);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("id2");
    cancel->setDefault(true);
    cancel->setGeometry(DialogRect(*this, 34, 50, 32, 14));
    connect(cancel, &QPushButton::clicked, this, &PrintingWindow::reject);
}

void PrintingWindow::reject() {
    aborted_ = true;
    hide();
}

namespace {

// Lines as the pane shows them; an empty pane has none.
QStringList PaneLines(const QPlainTextEdit& pane) {
    QStringList lines;
    // An empty document still has one block, which would otherwise count as one blank line and
    // print a page.
    if (pane.document()->isEmpty()) return lines;
    for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

}  // namespace

int PrintPaneLines(QPrinter& printer, const QPlainTextEdit& pane, const QString& name,
                   QWidget* owner) {
    const QStringList lines = PaneLines(pane);
    const qsizetype n = lines.size();
    if (n == 0) return 1;

    // Measured for the printer, not the screen, so the sizes match printer.width() and
    // printer.height().
    const QFontMetrics metrics(pane.font(), &printer);
    const int lineHeight = std::max(1, metrics.height() + metrics.leading());
    const int charsPerLine = std::max(1, printer.width() / std::max(1, metrics.averageCharWidth()));
    const int linesPerPage = std::max(1, printer.height() / lineHeight);
    // Rounds up: 130 lines at 60 a page give (130 + 59) / 60 = 3 pages.
    const qsizetype pages = (n + linesPerPage - 1) / linesPerPage;
    // A print system that makes copies itself gets one; otherwise each copy is printed here,
    // whole documents in turn when collated, each page repeated when not.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    // For two copies of three pages, collated order is 1 2 3 1 2 3 and uncollated order 1 1 2 2 3
    // 3; only one of the two loops repeats.
    const int outerCopies = collate ? copies : 1;
    const int innerCopies = collate ? 1 : copies;

    if (owner) owner->setEnabled(false);
    QPointer<PrintingWindow> window = new PrintingWindow(owner, name);
    window->show();
    // Lets the window paint before the first page, leaving clicks and keys queued until later.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    bool failed = false;
    bool first = true;
    QPainter painter;
    if (!painter.begin(&printer)) {
        failed = true;
    } else {
        painter.setFont(pane.font());
        for (int outer = 0; outer < outerCopies && !failed && !window->Aborted(); ++outer) {
            for (qsizetype p = 0; p < pages && !failed && !window->Aborted(); ++p) {
                for (int inner = 0; inner < innerCopies && !failed && !window->Aborted(); ++inner) {
                    // The painter's begin has already opened the first page, so a new one is asked
                    // for only before later pages, copies included.
                    if (!first && !printer.newPage()) {
                        failed = true;
                        break;
                    }
                    first = false;
                    for (int j = 0; j < linesPerPage; ++j) {
                        const qsizetype line = p * linesPerPage + j;
                        if (line >= n) break;
                        // drawText places the baseline at y, so the ascent is added to keep the
                        // first line on the page.
                        painter.drawText(0, j * lineHeight + metrics.ascent(),
                                         lines[line].left(charsPerLine));
                    }
                    // Between pages the windows stay alive, and Cancel can be pressed.
                    QApplication::processEvents();
                }
            }
        }
        if (window->Aborted()) printer.abort();
        if (!painter.end()) failed = true;
    }
    const bool aborted = window->Aborted();
    delete window.data();
    if (owner) owner->setEnabled(true);
    return failed || aborted ? 0 : 1;
}

}  // namespace tav

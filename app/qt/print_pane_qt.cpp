// SPDX-License-Identifier: Apache-2.0
#include "qt/print_pane_qt.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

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

// Lines as the pane shows them, or those of its selection when only that is printed; an empty
// pane has none.
QStringList PaneLines(const QPlainTextEdit& pane, bool selection) {
    QStringList lines;
    if (selection) {
        // The selection's paragraph separators (U+2029) end its lines.
        QString text = pane.textCursor().selectedText();
        text.replace(QChar::ParagraphSeparator, QChar('\n'));
        return text.isEmpty() ? lines : text.split(QChar('\n'));
    }
    if (pane.document()->isEmpty()) return lines;
    for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

// A line cut into pieces that fit `width`: at the last blank that leaves the piece at least
// half full, else where the width ends. Nothing is left out.
QStringList Wrapped(const QString& line, const QFontMetrics& metrics, int width) {
    QStringList pieces;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
        qsizetype fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width) {
            ++fits;
        }
        const qsizetype blank = rest.lastIndexOf(QChar(' '), fits - 1);
        const qsizetype cut = blank >= fits / 2 && blank > 0 ? blank + 1 : fits;
        pieces << rest.left(cut);
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces;
}

}  // namespace

int PrintPaneLines(QPrinter& printer, const QPlainTextEdit& pane, const QString& name,
                   QWidget* owner, const QString& project) {
    const bool selection = printer.printRange() == QPrinter::Selection;
    const QStringList paneLines = PaneLines(pane, selection);
    if (paneLines.isEmpty()) return 1;

    const QFontMetrics metrics(pane.font(), &printer);
    const int lineHeight = std::max(1, metrics.height() + metrics.leading());
    const int width = std::max(1, printer.width());
    QStringList lines;
    for (const QString& line : paneLines) lines << Wrapped(line, metrics, width);
    const qsizetype n = lines.size();
    // A header line (project, date, name) and a footer line (page N of M), each with a blank
    // line between it and the text.
    const int linesPerPage = std::max(1, printer.height() / lineHeight - 4);
    const qsizetype pages = (n + linesPerPage - 1) / linesPerPage;
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString header =
        (project.isEmpty() ? QString()
                           : QStringLiteral("Project ") + project + QStringLiteral(" - ")) +
        when;
    // A print system that makes copies itself gets one; otherwise each copy is printed here,
    // whole documents in turn when collated, each page repeated when not.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    const int outerCopies = collate ? copies : 1;
    const int innerCopies = collate ? 1 : copies;

    if (owner) owner->setEnabled(false);
    QPointer<PrintingWindow> window = new PrintingWindow(owner, name);
    window->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    bool failed = false;
    bool first = true;
    QPainter painter;
    if (!painter.begin(&printer)) {
        failed = true;
    } else {
        painter.setFont(pane.font());
        const int top = 2 * lineHeight;
        for (int outer = 0; outer < outerCopies && !failed && !window->Aborted(); ++outer) {
            for (qsizetype p = 0; p < pages && !failed && !window->Aborted(); ++p) {
                for (int inner = 0; inner < innerCopies && !failed && !window->Aborted(); ++inner) {
                    if (!first && !printer.newPage()) {
                        failed = true;
                        break;
                    }
                    first = false;
                    const QRect headerLine(0, 0, width, lineHeight);
                    painter.drawText(headerLine, Qt::AlignLeft | Qt::AlignVCenter, header);
                    painter.drawText(headerLine, Qt::AlignRight | Qt::AlignVCenter, name);
                    for (int j = 0; j < linesPerPage; ++j) {
                        const qsizetype line = p * linesPerPage + j;
                        if (line >= n) break;
                        painter.drawText(0, top + j * lineHeight + metrics.ascent(), lines[line]);
                    }
                    painter.drawText(
                        QRect(0, top + (linesPerPage + 1) * lineHeight, width, lineHeight),
                        Qt::AlignHCenter | Qt::AlignVCenter,
                        QStringLiteral("page %1 of %2").arg(p + 1).arg(pages));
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

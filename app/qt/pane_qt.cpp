// SPDX-License-Identifier: Apache-2.0
#include "qt/pane_qt.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include "ui/pane_text.h"

namespace tav {

namespace {

int32_t Units(const QString& text) {
    int32_t n = 0;
    for (const QChar c : text) n += (c == QChar('\n') || c == QChar::ParagraphSeparator) ? 2 : 1;
    return n;
}

// The first local file of a drag, or empty.
QString DroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty()) return {};
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString PlainLineEnds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

}  // namespace

Pane::Pane(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("id1");
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::Box);
    connect(this, &QPlainTextEdit::textChanged, this, &Pane::changed);
}

int32_t Pane::PaneLength() const {
    // characterCount counts each paragraph end once plus a final one.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

int32_t Pane::Room() const {
    return kPaneLimit - PaneLength() + Units(textCursor().selectedText());
}

QString Pane::Fit(const QString& text, int32_t room) {
    qsizetype keep = 0;
    int32_t used = 0;
    while (keep < text.size()) {
        const int32_t cost = text[keep] == QChar('\n') ? 2 : 1;
        if (used + cost > room) break;
        used += cost;
        ++keep;
    }
    if (keep == text.size()) return text;
    if (keep > 0 && text[keep - 1].isHighSurrogate()) --keep;
    // Reported once the edit has finished, as the control's notification would be.
    QTimer::singleShot(0, this, [this] { emit outOfSpace(); });
    return text.left(keep);
}

QString Pane::FromPaneForm(const std::string& paneForm) {
    QString text = QString::fromUtf8(paneForm.data(), static_cast<qsizetype>(paneForm.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string Pane::PaneBytes() const {
    QString text = toPlainText();
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

void Pane::AppendBytes(const std::string& text) {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    const QString fits = Fit(FromPaneForm(PaneForm(text)), Room());
    if (fits.isEmpty()) return;
    const int from = cursor.position();
    insertPlainText(fits);
    if (reportStart_ < 0) {
        // The report starts at its first line with text; the line ends that lead into it only
        // separate it from what came before.
        QTextBlock block = document()->findBlock(from);
        while (block.isValid() && block.text().isEmpty() && block.next().isValid())
            block = block.next();
        reportStart_ = block.blockNumber();
    }
    ShowReport();
}

void Pane::ShowReport() {
    // Without wrapping, one step of the vertical scroll bar is one line (block).
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(reportStart_);
    // A short report at the end of a long text still comes to the top: the view then reaches
    // past the last line, until the user types. (A text that fits the view needs no scrolling.)
    if (bar->value() < reportStart_ && bar->maximum() > 0) {
        setCenterOnScroll(true);
        bar->setValue(reportStart_);
    }
    horizontalScrollBar()->setValue(0);
}

void Pane::SetBytes(const std::string& text) {
    reportStart_ = -1;
    setCenterOnScroll(false);
    setPlainText(Fit(FromPaneForm(PaneForm(text)), kPaneLimit));
}

void Pane::keyPressEvent(QKeyEvent* event) {
    // Typing scrolls as it always has: only as far as the caret needs.
    setCenterOnScroll(false);
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool inserts = !isReadOnly() && (lineEnd || (!typed.isEmpty() && typed[0].isPrint()) ||
                                           event->key() == Qt::Key_Tab);
    if (inserts && (lineEnd ? 2 : Units(typed)) > Room()) {
        QTimer::singleShot(0, this, [this] { emit outOfSpace(); });
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Pane::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    const QString fits = Fit(PlainLineEnds(source->text()), Room());
    if (!fits.isEmpty() || textCursor().hasSelection()) insertPlainText(fits);
}

void Pane::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData()).isEmpty()) return QPlainTextEdit::dragEnterEvent(event);
    event->acceptProposedAction();
}

void Pane::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFile(event->mimeData()).isEmpty()) return QPlainTextEdit::dragMoveEvent(event);
    event->acceptProposedAction();
}

void Pane::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) return QPlainTextEdit::dropEvent(event);
    event->acceptProposedAction();
    // Opened once the drop is over: opening may ask questions in boxes of its own.
    QTimer::singleShot(0, this, [this, path] { emit fileDropped(path); });
}

}  // namespace tav

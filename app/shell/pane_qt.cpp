/*
 * A text box with a length limit, measured as if each line end were CR LF, although the document
 * holds a single character there. Incoming text passes through PaneForm and loses its CRs;
 * PaneBytes puts them back. Changes to the document arrive in OnContentsChange, which cuts the
 * tail of an insertion that goes over the limit and reports it later from the event loop.
 */
#include "shell/pane_qt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "shell/pane_text.h"

namespace tav {

Pane::Pane(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("id1");
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::Box);
    // Bound to the present document: one set later would not be held to the limit.
    connect(document(), &QTextDocument::contentsChange, this, &Pane::OnContentsChange);
    connect(this, &QPlainTextEdit::textChanged, this, &Pane::changed);
}

int32_t Pane::PaneLength() const {
    // characterCount counts each paragraph end once plus a final one.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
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
    // Also drops any selection, which the insertion would otherwise replace.
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    insertPlainText(FromPaneForm(PaneForm(text)));
}

void Pane::SetBytes(const std::string& text) {
    setPlainText(FromPaneForm(PaneForm(text)));
}

void Pane::OnContentsChange(int position, int /*removed*/, int added) {
    if (trimming_) return;
    const int32_t over = PaneLength() - kPaneLimit;
    if (over > 0 && added > 0) {
        // Keep what fits of the inserted text, like the edit control at its limit.
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        const QString inserted = cursor.selectedText();  // paragraph ends read as U+2029
        // Were the limit 100, a length of 103 after inserting 10 characters with one line end
        // means 103 - 11 = 92 before, so room is 8.
        int32_t room = kPaneLimit - (PaneLength() -
                                     (added + static_cast<int32_t>(inserted.count(QChar(0x2029)))));
        int keep = 0;
        while (keep < inserted.size()) {
            const bool lineEnd = inserted[keep] == QChar(0x2029);
            const int32_t cost = lineEnd ? 2 : 1;
            if (cost > room) break;
            room -= cost;
            ++keep;
        }
        // Never leave half of a surrogate pair.
        if (keep > 0 && keep < inserted.size() && inserted[keep - 1].isHighSurrogate()) --keep;
        trimming_ = true;
        cursor.setPosition(position + keep);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        // Joins the cut to the insertion's undo step.
        cursor.joinPreviousEditBlock();
        cursor.removeSelectedText();
        cursor.endEditBlock();
        trimming_ = false;
        // Reported after the edit has finished, as a notification would be.
        QTimer::singleShot(0, this, [this] { emit outOfSpace(); });
    }
}

}  // namespace tav

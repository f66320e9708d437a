// SPDX-License-Identifier: Apache-2.0
#include "qt/evidence_text_qt.h"

#include <odelix.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/quiet_window_system.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "text/utf8.h"
#include "training/token_store.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// Strength (natural log-odds) at which a shade is at its deepest.
constexpr double kDeepest = 3.0;

// A template because QPlainTextEdit and QTextEdit share no base class that offers document(). The
// edit must already hold shown.text: the cursors are placed in its document by positions from
// shown.at.
template <class Edit>
QList<QTextEdit::ExtraSelection> Selections(Edit* edit, const DisplayedEssay& shown,
                                            const std::vector<EvidenceSpan>& spans) {
    QList<QTextEdit::ExtraSelection> list;
    // The table has one entry more than the essay has bytes, so the last index stands for the end.
    // For 10 bytes it is 10, and a span at offset 8 of length 5 is cut to end there instead of
    // reading past the table.
    const int last = static_cast<int>(shown.at.size()) - 1;
    for (const EvidenceSpan& span : spans) {
        const int from = shown.at[std::min<std::size_t>(span.offset, last)];
        const int to = shown.at[std::min<std::size_t>(span.offset + span.length, last)];
        // Offsets that fall on the same displayed position, such as a span wholly behind a NUL
        // byte, leave nothing to mark.
        if (to <= from) continue;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(edit->document());
        // The first call moves anchor and position together, the second only the position; without
        // KeepAnchor the selection would be empty.
        s.cursor.setPosition(from);
        s.cursor.setPosition(to, QTextCursor::KeepAnchor);
        if (span.kind == 1) {
            s.format.setBackground(EvidenceShade(span.group, span.strength));
        } else {
            s.format.setFontUnderline(true);
            s.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            s.format.setUnderlineColor(GroupColour(span.group));
        }
        // The numbers are filled in before the token is put in front, so a token that itself
        // contains "%1" is shown as it is.
        s.format.setToolTip(QString::fromUtf8(span.token) +
                            QStringLiteral(": favours group %1, log-odds %2")
                                .arg(span.group)
                                .arg(span.strength, 0, 'f', 2));
        list.push_back(s);
    }
    return list;
}

}  // namespace

// Works in two passes: the first settles the encoding for the whole text, the second builds the
// text and notes for each byte where its character begins. For the bytes of "a", CR, LF and a
// two-byte letter, the table is 0, 1, 1, 2, 2, 3.
DisplayedEssay DisplayEssay(const std::string& bytes) {
    DisplayedEssay shown;
    // The text stops at the first NUL. Without one, find returns npos, the largest value, and the
    // minimum is the full size.
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    const std::string_view text(bytes.data(), end);
    // As the pane reads text: UTF-8 when all of it is, else Latin-1.
    bool utf8 = true;
    // A single byte that starts no valid sequence makes the whole text Latin-1, not just that
    // byte; mixing the two would garble the rest.
    for (std::size_t i = 0; i < text.size() && utf8;) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) utf8 = false;
        i += n == 0 ? 1 : n;
    }
    shown.at.assign(bytes.size() + 1, 0);
    for (std::size_t i = 0; i < text.size();) {
        shown.at[i] = static_cast<int>(shown.text.size());
        // CR LF and a lone CR each become one line break, and both bytes of a pair share its
        // position. Two CRs in a row give two breaks.
        if (text[i] == '\r') {
            shown.text += QChar('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                shown.at[i + 1] = shown.at[i];
                ++i;
            }
            ++i;
            continue;
        }
        uint32_t code = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (utf8) n = Utf8Length(text, i, &code);
        const char32_t c = code;
        // A character beyond U+FFFF takes two QChars. Positions are read from the text's size, not
        // counted by character, so they stay in step with QTextCursor, which counts QChars too.
        shown.text += QString::fromUcs4(&c, 1);
        for (std::size_t k = 1; k < n; ++k) shown.at[i + k] = shown.at[i];
        i += n;
    }
    // Offsets from the NUL onwards, and the end entry, point to the end of the text, so spans
    // there collapse to nothing.
    for (std::size_t i = text.size(); i <= bytes.size(); ++i) {
        shown.at[i] = static_cast<int>(shown.text.size());
    }
    return shown;
}

QColor GroupColour(int group) {
    static const QColor colours[] = {QColor(120, 120, 120), QColor(31, 119, 180),
                                     QColor(255, 127, 14),  QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(214, 39, 40)};
    // Group 0 or a group above 5 gets the grey of entry 0 instead of reading outside the array.
    return colours[group >= 1 && group <= 5 ? group : 0];
}

QColor EvidenceShade(int group, double strength) {
    QColor c = GroupColour(group);
    // Strength 1.5 is half of the deepest and gives alpha 115; 3 or more gives 200, zero or less
    // gives 30. The floor keeps weak words visible, and the ceiling keeps the shade translucent.
    const double share = std::clamp(strength / kDeepest, 0.0, 1.0);
    c.setAlpha(static_cast<int>(30 + 170 * share));
    return c;
}

// Replaces what `out` held and leaves the edit untouched; the caller hands the list to
// setExtraSelections.
void ShadeSpans(QPlainTextEdit* edit, const DisplayedEssay& shown,
                const std::vector<EvidenceSpan>& spans, QList<QTextEdit::ExtraSelection>& out) {
    out = Selections(edit, shown, spans);
}

void ShowEvidence(QPlainTextEdit* edit, const std::string& bytes,
                  const std::vector<EvidenceSpan>& spans) {
    const DisplayedEssay shown = DisplayEssay(bytes);
    // The text goes in first: the selections are positions in the new text and would be wrong or
    // out of range in the old document.
    edit->setPlainText(shown.text);
    edit->setExtraSelections(Selections(edit, shown, spans));
}

void ShowEvidence(QTextEdit* edit, const std::string& bytes,
                  const std::vector<EvidenceSpan>& spans) {
    const DisplayedEssay shown = DisplayEssay(bytes);
    // Set as plain text so that markup typed in an essay is displayed, not interpreted.
    edit->setPlainText(shown.text);
    edit->setExtraSelections(Selections(edit, shown, spans));
}

QString EvidenceLegend(int groups) {
    QString html = QStringLiteral("Evidence: ");
    for (int g = 1; g <= groups; ++g) {
        QString name;
        // path2train is indexed by group number; a group without an entry is shown by its number
        // alone.
        if (g < static_cast<int>(gProject.path2train.size())) {
            // Trailing slashes go first, or the name after the last slash would be empty:
            // "essays/good/" gives "good". Without a slash npos + 1 is 0, and the whole text is
            // the name.
            std::string folder = gProject.path2train[g];
            while (!folder.empty() && folder.back() == '/') folder.pop_back();
            name = QString::fromUtf8(folder.substr(folder.find_last_of('/') + 1));
        }
        // The colour is written as #AARRGGBB, for group 2 #c8ff7f0e. The folder name is escaped,
        // since a "<" or "&" in it would be read as markup.
        html += QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2%3&nbsp;</span> ")
                    .arg(EvidenceShade(g, kDeepest).name(QColor::HexArgb))
                    .arg(g)
                    .arg(name.isEmpty() ? QString() : QStringLiteral(" ") + name.toHtmlEscaped());
    }
    return html + QStringLiteral(
                      "&nbsp; a word favours the group of its colour, the deeper the more "
                      "(log-odds against the runner-up); underlined: a phrase");
}

QString VerdictLine(int predicted, double predictedP, int runnerUp, double runnerUpP,
                    double margin) {
    // Group 0 means no prediction, and the other figures are then ignored.
    if (predicted == 0) return QStringLiteral("No group can be predicted for this essay.");
    // Probabilities come in as fractions: 2, 0.734, 1, 0.2 and 0.534 read "Predicted group 2 (73.4
    // %), runner-up 1 (20.0 %), margin 0.534".
    return QStringLiteral("Predicted group %1 (%2 %), runner-up %3 (%4 %), margin %5")
        .arg(predicted)
        .arg(predictedP * 100, 0, 'f', 1)
        .arg(runnerUp)
        .arg(runnerUpP * 100, 0, 'f', 1)
        .arg(margin, 0, 'f', 3);
}

bool LoadEvidenceModel(ScoringSnapshot& snapshot) {
    // Must come before the query, which needs an open database.
    if (gProject.sname.empty() || SQL_DatabaseIsOpen(1) == 0) return false;
    double trained[3] = {};
    if (QueryRow(TrainedKindsSql(), 3, trained) != 1 || trained[0] == 0) return false;
    // Has to be a named object: a temporary would be gone before the load begins, and the load
    // would report through the ordinary window system.
    QuietWindowSystem quiet(Ws());
    return LoadScoringModel(snapshot);
}

QWidget* EvidenceHeader(const EssayExplanation& explained, int groups, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName("evidenceHeader");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const RankedEssay& e = explained.figures;
    const GroupScores& p = explained.scores;
    // A predicted or runner-up group of 0 means there is none, so 0 is passed instead of reading a
    // score for it.
    auto* verdict = new QLabel(
        VerdictLine(e.predicted, e.predicted ? static_cast<double>(p[e.predicted]) : 0, e.runnerUp,
                    e.runnerUp ? static_cast<double>(p[e.runnerUp]) : 0, e.margin),
        box);
    verdict->setObjectName("verdict");
    auto* legend = new QLabel(EvidenceLegend(groups), box);
    legend->setObjectName("legend");
    legend->setWordWrap(true);
    legend->setTextFormat(Qt::RichText);
    layout->addWidget(verdict);
    layout->addWidget(legend);
    return box;
}

}  // namespace tav

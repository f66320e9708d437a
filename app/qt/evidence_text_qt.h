// SPDX-License-Identifier: Apache-2.0
// The evidence of a verdict shown in an essay's text: each kept word shaded in the colour of the
// group it favours most, the stronger its log-odds against the runner-up the deeper the shade,
// and each scored phrase underlined in that colour; with a legend that names the colours. The
// text itself is left as it is: the shading lies over it.
#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>
#include <string>
#include <vector>

#include "scoring/essay_evidence.h"

class QPlainTextEdit;
class QWidget;

namespace tav {

// The essay's bytes as the essay views show them (as the pane would), with the place in that
// text of every byte offset (one entry more than bytes: the end).
struct DisplayedEssay {
    QString text;
    std::vector<int> at;
};
DisplayedEssay DisplayEssay(const std::string& bytes);

// Group g's colour (1..5) at full strength.
QColor GroupColour(int group);
// The shade of a word of this strength: the group's colour, more opaque the stronger it is.
QColor EvidenceShade(int group, double strength);

// The shades of the spans over a text shown as `shown` in the edit.
void ShadeSpans(QPlainTextEdit* edit, const DisplayedEssay& shown,
                const std::vector<EvidenceSpan>& spans, QList<QTextEdit::ExtraSelection>& out);

// Shows `bytes` in the edit with the spans shaded (replacing what it held).
void ShowEvidence(QPlainTextEdit* edit, const std::string& bytes,
                  const std::vector<EvidenceSpan>& spans);
void ShowEvidence(QTextEdit* edit, const std::string& bytes,
                  const std::vector<EvidenceSpan>& spans);

// The legend: a swatch per group with its number and name, and what the shades mean; and the
// line naming the prediction, the runner-up and the margin.
QString EvidenceLegend(int groups);
QString VerdictLine(int predicted, double predictedP, int runnerUp, double runnerUpP,
                    double margin);

// The open project's model for showing evidence, read without a report line or a progress
// window; false when there is none to read (no project, nothing trained, a database failure).
bool LoadEvidenceModel(ScoringSnapshot& snapshot);

// The labels above an essay shown with its evidence: the verdict line and the legend.
QWidget* EvidenceHeader(const EssayExplanation& explained, int groups, QWidget* parent);

}  // namespace tav

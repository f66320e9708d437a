// SPDX-License-Identifier: Apache-2.0
// The chart window: the charts of one run (or of a cross-validation, or a learning curve) in tabs,
// each with "Save Picture..." (PNG or SVG by the name's extension) and "Copy". One window for the
// program; it follows every Trial or Train run while it is open.
#pragma once

#include <QWidget>
#include <string>

#include "evaluation/learning_curve.h"
#include "scoring/agreement_report.h"
#include "scoring/run_record.h"

class QChartView;
class QTabWidget;

namespace tav {

class ChartWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ChartWindow(QWidget* owner);

    void ShowRun(const ScoringRunRecord& run, const std::string& source);
    void ShowFolds(const CrossValidationResult& result);
    void ShowCurve(const LearningCurve& curve);

    QTabWidget* Tabs() const { return tabs_; }
    // The chart view of tab `index`, or nullptr.
    QChartView* View(int index) const;
    // Saves tab `index`'s chart as its view shows it; false after telling the user why.
    bool SavePicture(int index, const QString& path);

  private:
    template <class Charts>
    void Fill(Charts charts, const QString& title);
    void AskAndSave(int index);

    QTabWidget* tabs_;
};

// Puts the chart window and the Cross-validate dialog in place of the commands' hooks; the
// window is made on first use, owned by `owner` (the main window).
void InstallChartWindowHooks(QWidget* owner);
void RemoveChartWindowHooks();

}  // namespace tav

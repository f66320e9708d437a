// SPDX-License-Identifier: Apache-2.0
#include "qt/chart_window_qt.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/chart_commands.h"
#include "pictures/chart_pictures.h"
#include "pictures/learning_curve_chart.h"
#include "pictures/run_charts.h"
#include "project/project_info.h"
#include "qt/closable_window_qt.h"
#include "qt/cross_validate_dialog_qt.h"
#include "qt/modal_run_qt.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Shows charts in a single reusable window, one tab per chart, and connects that window to the
// commands through hooks. A command calls a hook, the hook gets or makes the window, and a Show
// method builds the charts and hands them to Fill, which replaces all the tabs. Closing only hides
// the window, so the next call brings the same one back. InstallChartWindowHooks has to run before
// the commands can reach the window, and RemoveChartWindowHooks cuts that link before it deletes
// the window.
constexpr char kPngFilter[] = "PNG picture (*.png)";
constexpr char kSvgFilter[] = "SVG picture (*.svg)";

// The window belongs to its Qt parent, so it may be destroyed from there. The QPointer then turns
// null by itself, and every user of this reference has to test it before use.
QPointer<ChartWindow>& TheWindow() {
    static QPointer<ChartWindow> window;
    return window;
}

}  // namespace

// Qt::Window makes this a top-level window although it has a parent; the parent still owns it and
// deletes it.
ChartWindow::ChartWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("ChartWindow");
    // Closing hides the window and keeps the object, so its tabs and size are still there when it
    // is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    tabs_ = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs_);
    // Called after the tabs are in the layout, because the row with the Close button is appended
    // below whatever is already there.
    MakeClosable(*this, *layout);
    resize(860, 600);
}

// QTabWidget::widget gives null for an index out of range, -1 included. Otherwise findChild finds
// the one chart view that Fill put in the page.
QChartView* ChartWindow::View(int index) const {
    QWidget* page = tabs_->widget(index);
    return page ? page->findChild<QChartView*>() : nullptr;
}

// Replaces all tabs with the given charts and brings the window up. The charts come by value
// because each one is released into its view, which then owns it. The template is defined here, so
// it can only be used from this file.
template <class Charts>
void ChartWindow::Fill(Charts charts, const QString& title) {
    // This is -1 while there are no tabs yet. With tab 2 current, four new charts select tab 2
    // again, but two new charts fail 2 < 2 and the first tab stays selected.
    const int current = tabs_->currentIndex();
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        // removeTab takes the page out of the tabs without deleting it. Deleting the page then
        // frees its view, chart and buttons.
        tabs_->removeTab(0);
        delete page;
    }
    for (NamedChart& c : charts) {
        auto* page = new QWidget;
        // The page carries the chart's file name, from which AskAndSave builds the suggested name.
        page->setObjectName(c.file);
        auto* view = new QChartView(c.chart.release(), page);
        view->setRenderHint(QPainter::Antialiasing);
        auto* save = new QPushButton("Save Picture...", page);
        save->setObjectName("savePicture");
        auto* copy = new QPushButton("Copy", page);
        copy->setObjectName("copyPicture");
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(save);
        buttons->addWidget(copy);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(view, 1);
        layout->addLayout(buttons);
        const int index = tabs_->addTab(page, c.name);
        // The index can be captured by value because tabs are only appended here and are all
        // replaced together, so a page never changes its position.
        connect(save, &QPushButton::clicked, this, [this, index] { AskAndSave(index); });
        // The view and the button are children of the same page and go together, so the captured
        // pointer is valid for every click.
        connect(copy, &QPushButton::clicked, this,
                [view] { QApplication::clipboard()->setImage(ChartImage(*view)); });
    }
    // A run that follows the last keeps the chart the user was looking at.
    if (current >= 0 && current < tabs_->count()) tabs_->setCurrentIndex(current);
    setWindowTitle(title);
    // A window that is already open is only raised: it keeps the place and size the user gave it.
    // A hidden one is placed and activated by ShowWhole.
    if (isVisible()) {
        raise();
    } else {
        ShowWhole(*this);
    }
}

namespace {

// The open project's name before what the charts show, so that a saved picture and the
// window both say whose run it was.
std::string ProjectAnd(const std::string& shown) {
    // With the project "Fall" and "cross-validation, 5 folds (seed 1)" this gives "project Fall,
    // cross-validation, 5 folds (seed 1)".
    return gProject.sname.empty() ? shown : "project " + gProject.sname + ", " + shown;
}

// Writes the same source line into every chart. The vector is taken and returned by value, so the
// ownership of the charts passes through to Fill.
std::vector<NamedChart> Sourced(std::vector<NamedChart> charts, const std::string& source) {
    const QString line = QString::fromStdString(source);
    for (NamedChart& c : charts) SetChartSource(*c.chart, line);
    return charts;
}

}  // namespace

// Leaves the tab choice to Fill, so that successive runs can be compared on the same chart;
// ShowFolds and ShowCurve go back to the first tab.
void ChartWindow::ShowRun(const ScoringRunRecord& run, const std::string& source) {
    const std::string shown =
        ProjectAnd(source + " (" + std::to_string(run.essays.size()) + " essays)");
    Fill(Sourced(RunCharts(run), shown), QString::fromStdString("Tavolin - charts, " + shown));
}

void ChartWindow::ShowFolds(const CrossValidationResult& result) {
    const std::string shown = ProjectAnd("cross-validation, " + std::to_string(result.folds) +
                                         " folds (seed " + std::to_string(result.seed) + ")");
    Fill(Sourced(CrossValidationCharts(result), shown),
         QString::fromStdString("Tavolin - charts, " + shown));
    // Has to follow Fill, which may have selected the tab that was current for the charts shown
    // before.
    tabs_->setCurrentIndex(0);
}

void ChartWindow::ShowCurve(const LearningCurve& curve) {
    std::vector<NamedChart> charts;
    charts.push_back({"Learning curve", "learning-curve", LearningCurveChart(curve)});
    Fill(std::move(charts),
         QString("Tavolin - learning curve, %1 folds (seed %2)").arg(curve.folds).arg(curve.seed));
    tabs_->setCurrentIndex(0);
}

bool ChartWindow::SavePicture(int index, const QString& path) {
    QChartView* view = View(index);
    // An index without a tab returns false with no message; only a failed save opens the message
    // box.
    if (!view) return false;
    QString error;
    // The tab's name: the chart's own title is rich text with its source line.
    if (SaveChartPicture(*view, path, tabs_->tabText(index), error)) return true;
    Ws().MessageBox("Could not save the picture " + QFile::encodeName(path).toStdString() + ": " +
                        error.toStdString(),
                    "Charts", Buttons::Ok, Icon::Warning);
    return false;
}

void ChartWindow::AskAndSave(int index) {
    QWidget* page = tabs_->widget(index);
    if (!page) return;
    QString start = QFile::decodeName(gProject.path2root.c_str());
    // The slash is added only when there is a project folder. Without one the suggestion stays a
    // bare name such as "learning-curve.png" instead of pointing at the file system's root.
    if (!start.isEmpty() && !start.endsWith('/')) start += '/';
    QFileDialog dialog(this, "Save Picture", start + page->objectName() + ".png",
                       QString(kPngFilter) + ";;" + kSvgFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("png");
    // The chosen type gives a name typed without an extension its ending.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // The suffix set above covers the case where the user never changes the type, since
        // filterSelected comes only with a choice.
        dialog.setDefaultSuffix(filter == kSvgFilter ? "svg" : "png");
    });
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SavePicture(index, dialog.selectedFiles().first());
}

void InstallChartWindowHooks(QWidget* owner) {
    // Held weakly: if the owner is destroyed while the hooks are still set, they see null instead
    // of a dangling pointer.
    const QPointer<QWidget> main(owner);
    const auto window = [main]() -> ChartWindow& {
        // Makes the window on first use, and again if the earlier one was destroyed.
        if (!TheWindow()) TheWindow() = new ChartWindow(main);
        return *TheWindow();
    };
    ChartWindowHooks hooks;
    hooks.showRun = [window](const ScoringRunRecord& run, const std::string& source) {
        window().ShowRun(run, source);
    };
    hooks.showFolds = [window](const CrossValidationResult& result) { window().ShowFolds(result); };
    hooks.showCurve = [window](const LearningCurve& curve) { window().ShowCurve(curve); };
    // Goes to TheWindow() directly and not through window(), so a finished run updates an open
    // chart window but never creates one or reopens one the user closed.
    hooks.runScored = [](const ScoringRunRecord& run) {
        ChartWindow* open = TheWindow();
        if (open && open->isVisible()) {
            open->ShowRun(run, std::string("last run, ") + EssaysText(run.what) + " essays");
        }
    };
    // Returns false on Cancel and leaves the settings untouched; they are written only after the
    // dialog was accepted.
    hooks.askSettings = [main](CrossValidationSettings& settings) {
        CrossValidateDialog dialog(settings, main);
        if (RunModal(dialog) != QDialog::Accepted) return false;
        dialog.StoreInto(settings);
        return true;
    };
    SetChartWindowHooks(std::move(hooks));
}

void RemoveChartWindowHooks() {
    // The hooks go first, since a call to one after the delete would make a new window. Deleting
    // is harmless when no window was ever made.
    SetChartWindowHooks({});
    delete TheWindow();
}

}  // namespace tav

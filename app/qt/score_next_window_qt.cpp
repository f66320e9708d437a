// SPDX-License-Identifier: Apache-2.0
#include "qt/score_next_window_qt.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include "commands/score_next_command.h"
#include "project/project_info.h"
#include "qt/evidence_text_qt.h"
#include "qt/window_place_qt.h"
#include "text/display_text.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// A QPointer turns null by itself once the window is destroyed, so a user closing the window
// leaves no dangling pointer here. The functions at the end of the file share this one slot.
QPointer<ScoreNextWindow>& ScoreNextShown() {
    static QPointer<ScoreNextWindow> window;
    return window;
}

// With no '/' in the path, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is
// the name.
QString FileName(const std::string& path) {
    return QString::fromUtf8(DisplayToken(path.substr(path.find_last_of('/') + 1)));
}

// path2train is indexed by the group number itself, with no shift by one. A group past its end
// gets an empty name, and its button then shows the number alone.
QString GroupName(int g) {
    if (g >= static_cast<int>(gProject.path2train.size())) return {};
    // Trailing slashes go first, or the part after the last '/' would be empty: "essays/good/"
    // becomes "essays/good", then "good".
    std::string folder = gProject.path2train[g];
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return QString::fromUtf8(DisplayToken(folder.substr(folder.find_last_of('/') + 1)));
}

}  // namespace

// Takes ownership of the loop. The legend and the assign buttons are built once, from this loop's
// group count; ChooseFolder swaps the loop without rebuilding them.
ScoreNextWindow::ScoreNextWindow(std::unique_ptr<ScoreNextLoop> loop, QWidget* owner)
    : QWidget(owner, Qt::Window), loop_(std::move(loop)) {
    // Closing destroys the window and the loop it owns, so nothing may keep a plain pointer to it
    // past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("scoreNext");
    setWindowTitle(QStringLiteral("%1 - Score Next").arg(kProgramName));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split, 1);

    list_ = new QListWidget(split);
    list_->setObjectName("ranked");
    split->addWidget(list_);

    auto* right = new QWidget(split);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(right);
    title_->setObjectName("essayName");
    verdict_ = new QLabel(right);
    verdict_->setObjectName("verdict");
    legend_ = new QLabel(EvidenceLegend(loop_->Groups()), right);
    legend_->setObjectName("legend");
    legend_->setWordWrap(true);
    legend_->setTextFormat(Qt::RichText);
    text_ = new QPlainTextEdit(right);
    text_->setObjectName("essayText");
    text_->setReadOnly(true);
    // The keys 1..N belong to the grading: the text is read, scrolled and pointed at only.
    text_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(title_);
    column->addWidget(verdict_);
    column->addWidget(legend_);
    column->addWidget(text_, 1);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({360, 600});

    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Assign:"), this));
    for (int g = 1; g <= loop_->Groups(); ++g) {
        const QString name = GroupName(g);
        auto* button = new QPushButton(
            QStringLiteral("%1%2").arg(g).arg(name.isEmpty() ? QString() : "  " + name), this);
        button->setObjectName(QStringLiteral("assign%1").arg(g));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QStringLiteral("Key %1: this essay belongs to group %1").arg(g));
        connect(button, &QPushButton::clicked, this, [this, g] { AssignCurrent(g); });
        // The shortcut is separate from the button: disabling the button does not silence the key,
        // so AssignCurrent checks the row itself.
        auto* key = new QShortcut(QKeySequence(QString::number(g)), this);
        connect(key, &QShortcut::activated, this, [this, g] { AssignCurrent(g); });
        buttons_.push_back(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Rank by:"), this));
    strategy_ = new QComboBox(this);
    strategy_->setObjectName("strategy");
    strategy_->addItems(
        {QStringLiteral("margin"), QStringLiteral("entropy"), QStringLiteral("diverse")});
    // Like the buttons, the combo box refuses focus, so the list keeps it and the arrow keys go on
    // moving through the essays.
    strategy_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(strategy_);
    undo_ = new QPushButton(QStringLiteral("&Undo"), this);
    undo_->setObjectName("undo");
    undo_->setFocusPolicy(Qt::NoFocus);
    undo_->setToolTip(QStringLiteral("Ctrl+Z: take the last assignment back"));
    connect(undo_, &QPushButton::clicked, this, [this] { UndoLast(); });
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, [this] { UndoLast(); });
    row->addWidget(undo_);
    auto* folder = new QPushButton(QStringLiteral("&Folder..."), this);
    folder->setObjectName("folder");
    folder->setFocusPolicy(Qt::NoFocus);
    folder->setToolTip(QStringLiteral("Rank the essays of another folder"));
    connect(folder, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    row->addWidget(folder);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(close);
    layout->addLayout(row);

    estimate_ = new QLabel(this);
    estimate_->setObjectName("estimate");
    estimate_->setWordWrap(true);
    layout->addWidget(estimate_);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowCurrent(); });
    // Connected after the items are added, since adding the first one changes the index and would
    // call Fill before estimate_ exists.
    connect(strategy_, &QComboBox::currentIndexChanged, this, [this](int index) {
        RankStrategy s = RankStrategy::Margin;
        // The item's text is what gets parsed, so the labels in the combo box must stay words that
        // ParseRankStrategy knows.
        ParseRankStrategy(strategy_->itemText(index).toStdString(), s);
        std::string why;
        if (!loop_->Restrategise(s, why)) Failed(why);
        Fill(0);
    });
    resize(980, 680);
    // Fill touches the list, essay, undo and estimate widgets, so it has to come after all of them
    // are made.
    Fill(0);
    list_->setFocus();
}

// Rebuilds the list and everything that depends on it from the loop. Row r of the list is entry r
// of Ranked(), and ShowCurrent and AssignCurrent rely on that match.
void ScoreNextWindow::Fill(std::size_t keep) {
    // clear() and setCurrentRow() would each emit currentRowChanged and run ShowCurrent on a list
    // still being changed. It is called once below instead, which also covers a row number that
    // stays the same while its essay differs.
    const QSignalBlocker block(list_);
    list_->clear();
    std::size_t rank = 0;
    for (const RankedEssay& e : loop_->Ranked()) {
        // For example "1.  0.125  2|3  a.txt". "diverse" shows the margin too; only "entropy"
        // shows the entropy. The file name is filled in last, so a "%1" within it is not taken for
        // a placeholder.
        const QString line =
            QStringLiteral("%1.  %2  %3|%4  %5")
                .arg(++rank)
                .arg(loop_->Strategy() == RankStrategy::Entropy ? e.entropy : e.margin, 0, 'f', 3)
                .arg(e.predicted)
                .arg(e.runnerUp)
                .arg(FileName(loop_->Essay(e).path));
        // Constructing the item with the list as parent appends it and gives the list ownership.
        auto* item = new QListWidgetItem(line, list_);
        item->setToolTip(QString::fromUtf8(DisplayToken(loop_->Essay(e).path)));
    }
    if (list_->count() > 0) {
        // keep is clamped to the last row: 7 with five essays left selects row 4.
        list_->setCurrentRow(static_cast<int>(std::min<std::size_t>(keep, list_->count() - 1)));
    }
    ShowCurrent();
    QString line = QString::fromUtf8(loop_->EstimateLine());
    if (lastAnswer_ > 0) line += QStringLiteral("  (answered in %1 s)").arg(lastAnswer_, 0, 'f', 2);
    estimate_->setText(line);
    undo_->setEnabled(loop_->CanUndo());
}

// An empty list has current row -1, which takes the branch that disables grading and clears the
// essay.
void ScoreNextWindow::ShowCurrent() {
    const int row = list_->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(loop_->Ranked().size());
    for (QPushButton* b : buttons_) b->setEnabled(any);
    if (!any) {
        title_->setText(QStringLiteral("No essay is left to score."));
        verdict_->clear();
        text_->clear();
        return;
    }
    const RankedEssay& e = loop_->Ranked()[static_cast<std::size_t>(row)];
    const PoolEssay& essay = loop_->Essay(e);
    title_->setText(QString::fromUtf8(DisplayToken(essay.path)));
    const GroupScores& p = loop_->Scores(e);
    // A predicted or runner-up group of 0 is passed on with a score of 0 instead of reading p[0].
    verdict_->setText(VerdictLine(e.predicted,
                                  e.predicted ? static_cast<double>(p[e.predicted]) : 0, e.runnerUp,
                                  e.runnerUp ? static_cast<double>(p[e.runnerUp]) : 0, e.margin) +
                      (loop_->Strategy() == RankStrategy::Margin
                           ? QString()
                           : QStringLiteral("; chosen for %1").arg(QString::fromUtf8(e.why))));
    ShowEvidence(text_, essay.text, loop_->Evidence(e));
}

void ScoreNextWindow::ChooseFolder() {
    const std::string folder = Ws().PickFolder("Essays to score next", loop_->Folder());
    // The picker belongs to the main window: the keys come back here.
    raise();
    activateWindow();
    if (folder.empty()) return;
    // The new loop is started on the side and replaces loop_ only on success, so a cancelled pick
    // or a failed start leaves the present ranking as it was.
    auto loop = std::make_unique<ScoreNextLoop>();
    std::string why;
    Ws().SetPointer(Pointer::Busy);
    // Handing over the current strategy keeps the combo box in step with the new loop.
    const bool started = loop->Start(folder, loop_->Strategy(), why);
    Ws().SetPointer(Pointer::Arrow);
    if (!started) {
        Failed(why);
        return;
    }
    loop_ = std::move(loop);
    // The time shown belonged to the old loop; 0 makes Fill leave it out.
    lastAnswer_ = 0;
    Fill(0);
}

// The prefix and the full stop are added here, so why should come without them.
void ScoreNextWindow::Failed(const std::string& why) {
    Ws().MessageBox("Score Next: " + why + ".", kProgramName, Buttons::Ok, Icon::Warning);
}

// Reached from both button and key, and the key also works with an empty list, hence the row
// check.
void ScoreNextWindow::AssignCurrent(int group) {
    const int row = list_->currentRow();
    if (row < 0 || group < 1 || group > loop_->Groups()) return;
    QElapsedTimer timer;
    timer.start();
    Ws().SetPointer(Pointer::Busy);
    std::string why;
    const bool done = loop_->Assign(static_cast<std::size_t>(row), group, why);
    Ws().SetPointer(Pointer::Arrow);
    // Measures the loop's work without the refill: 2500000000 ns is kept as 2.5 and shown as "2.50
    // s".
    lastAnswer_ = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (!done) Failed(why);
    // The next essay to look at is the best-ranked one again.
    Fill(0);
}

// Ctrl+Z stays live while the button is disabled, so this can run when CanUndo() is false. The
// time it takes replaces that of the last assignment in the estimate line.
void ScoreNextWindow::UndoLast() {
    QElapsedTimer timer;
    timer.start();
    Ws().SetPointer(Pointer::Busy);
    std::string why;
    const bool done = loop_->Undo(why);
    Ws().SetPointer(Pointer::Arrow);
    lastAnswer_ = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (!done) Failed(why);
    Fill(0);
}

void InstallScoreNextWindowHook(QWidget* owner) {
    // The hook may outlive the owner: the pointer is then null, and the window opens without a
    // parent and is not placed.
    const QPointer<QWidget> main(owner);
    SetScoreNextWindowHook([main](std::unique_ptr<ScoreNextLoop> loop) {
        // One window at a time. WA_DeleteOnClose deletes the old one later, from the event loop;
        // by then the slot already holds the new window, so that deletion does not clear it.
        if (ScoreNextShown()) ScoreNextShown()->close();
        auto* window = new ScoreNextWindow(std::move(loop), main);
        ScoreNextShown() = window;
        if (main) PlaceOver(*window, *main);
        window->show();
        window->raise();
        window->activateWindow();
    });
}

void RemoveScoreNextWindowHook() {
    // The hook goes first, so no new window can come through it. The delete is immediate, unlike
    // close(), and does nothing when no window is open.
    SetScoreNextWindowHook({});
    delete ScoreNextShown();
}

// Null before the first window opens and again once it has been destroyed. The caller does not own
// the result.
ScoreNextWindow* OpenScoreNextWindow() {
    return ScoreNextShown();
}

}  // namespace tav

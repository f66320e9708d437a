// SPDX-License-Identifier: Apache-2.0
#include "qt/error_list_window_qt.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "qt/dialog_units_qt.h"
#include "qt/essay_viewer_qt.h"
#include "text/display_text.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Lists the essays of a MisclassificationList, one row each with a clickable path and a detail
// line of fixed-width fields. After training the rows also get tick boxes, and Untrain replaces
// the list's paths with the ticked entries and accepts the dialog; every other way out rejects it
// and leaves the list alone. Rows count from 1 while the vectors count from 0, and row i names its
// widgets 1000 + i, 2000 + i and 3000 + i. The panel has to be built before the window's size is
// chosen, since the size comes from the panel.
constexpr int32_t kSelectAll = 1000, kUntrain = 500, kClose = 502, kFileHeading = 503,
                  kGroupHeading = 504, kProbabilityHeading = 506, kLine = 999, kTickNote = 507,
                  kUndecidedNote = 505;
// The detail line's fields in characters: observed group, predicted group, one per group.
constexpr int kObservedChars = 4, kPredictedChars = 5, kGroupChars = 8;

// A path that opens its essay when clicked. It shows as much of the path as its width allows,
// the middle left out, so that the start and the file name both stay readable.
class PathLabel : public QLabel {
  public:
    PathLabel(const QString& path, QWidget* parent) : QLabel(path, parent) {
        QPalette green = palette();
        green.setColor(QPalette::WindowText, QColor(0, 128, 0));
        setPalette(green);
        setCursor(Qt::PointingHandCursor);
        setToolTip(path);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Worked out from the current width at each call, so painting and ShownPath agree after a
    // resize. The label's text stays the full path.
    QString Shown() const {
        return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
    }
    // A plain label asks for the width of its whole text, which would keep a long path from ever
    // being shortened. Sixteen characters are enough here.
    QSize minimumSizeHint() const override {
        return {fontMetrics().horizontalAdvance(QString(16, QChar('x'))), sizeHint().height()};
    }
    std::function<void()> clicked;

  protected:
    // Replaces QLabel's own painting, which would draw the full text and cut it off at the edge.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, Shown());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release counts only inside the label, so a press can be taken back by dragging off
        // it. The handler is tested because calling an empty std::function throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            clicked) {
            clicked();
        }
        QLabel::mouseReleaseEvent(event);
    }
};

// A detail line whose group probabilities are all the same: the essay was decided for no
// group (the list files it under the first, as the run did).
bool TiedDetail(const std::string& detail, int32_t groups) {
    // The group fields start after the two group numbers, at 4 + 5 = 9; with three groups they
    // begin at 9, 17 and 25.
    const std::size_t first = kObservedChars + kPredictedChars;
    std::string shown;
    for (int32_t g = 0; g < groups; ++g) {
        const std::size_t at = first + static_cast<std::size_t>(g) * kGroupChars;
        // A line too short to hold every group's field is not called tied.
        if (at >= detail.size()) return false;
        std::string field = detail.substr(at, kGroupChars);
        // Padding is dropped so that only the digits count. A blank field becomes empty, as erase
        // then removes everything.
        field.erase(0, field.find_first_not_of(' '));
        // Compares the text as printed, not the numbers behind it: three fields of 0.333 are tied,
        // and one of 0.334 among them is enough to end it.
        if (g > 0 && field != shown) return false;
        shown = field;
    }
    // A single group has nothing to be equal to, so it is never a tie.
    return groups > 1;
}

// The program's bytes as a label shows them: UTF-8 as characters, other bytes spelled out.
QString Shown(const std::string& bytes) {
    return QString::fromUtf8(DisplayToken(bytes));
}

}  // namespace

ErrorListWindow::ErrorListWindow(MisclassificationList& list, int32_t what, int32_t groups,
                                 QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      list_(list),
      train_(what == kScoreTrain),
      groups_(groups) {
    setWindowTitle(train_ ? QStringLiteral("Tavolin - select files to remove")
                          : QStringLiteral("Tavolin - error analysis"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));

    // The panel follows the window's width (the path column takes what is added) and scrolls
    // when the window is shorter, or narrower than its columns need.
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    // Makes panel_ with its layout complete before the scroll area takes it over.
    BuildPanel(groups);
    area_->setWidget(panel_);
    area_->verticalScrollBar()->setSingleStep(DialogRect(*this, 0, 0, 0, 12).height());
    ChooseSize();
}

// Fills a grid of three columns: tick box, path and detail line. Without training the first column
// stays empty, so the other two keep their numbers in both modes.
void ErrorListWindow::BuildPanel(int32_t groups) {
    const auto count = static_cast<int32_t>(list_.Count());
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("panel"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // One character's width is enough to place every heading, because the detail lines use the
    // same fixed-pitch font.
    const int digit = QFontMetrics(fixed).horizontalAdvance(QChar('0'));
    auto* grid = new QGridLayout(panel_);
    grid->setHorizontalSpacing(DialogRect(*this, 0, 0, 6, 0).width());
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    const auto label = [&](int32_t id, const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(IdName(id));
        return l;
    };

    // The buttons, above the columns.
    auto* buttons = new QHBoxLayout;
    if (train_) {
        selectAll_ = new QCheckBox(QStringLiteral("Select All"), panel_);
        selectAll_->setObjectName(IdName(kSelectAll));
        // It shows what the rows show: ticked when all are, partly when some are. A click
        // ticks all, or clears all when all were ticked.
        selectAll_->setTristate(true);
        // Uses clicked and not toggled, so that the state set by ShowSelection does not come back
        // here as if the user had clicked.
        connect(selectAll_, &QCheckBox::clicked, this, [this] {
            // Asks the rows and not the box itself, whose state Qt has already moved on by the
            // time this runs.
            const bool all = std::all_of(checks_.begin(), checks_.end(),
                                         [](const QCheckBox* b) { return b->isChecked(); });
            for (QCheckBox* box : checks_) box->setChecked(!all);
            // Each row that changes updates the box through its own signal. This call is for an
            // empty list, where no row changes but the click has altered the box.
            ShowSelection();
        });
        buttons->addWidget(selectAll_);
        auto* untrain = new QPushButton(QStringLiteral("Untrain"), panel_);
        untrain->setObjectName(IdName(kUntrain));
        // Buttons in a QDialog are auto-default, so Enter could otherwise press Untrain.
        untrain->setAutoDefault(false);
        connect(untrain, &QPushButton::clicked, this, &ErrorListWindow::Untrain);
        buttons->addWidget(untrain);
    }
    auto* close = new QPushButton(train_ ? QStringLiteral("Cancel") : QStringLiteral("Ok"), panel_);
    close->setObjectName(IdName(kClose));
    close->setAutoDefault(false);
    // Both captions reject; the dialog is accepted only from Untrain.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 0, 1, 3);
    // The rows below all count from this one. With training and 3 essays the headings are in row
    // 2, the rule in 3, the essays in 4 to 6, the undecided note in 7 and the stretch in 8.
    int firstRow = 1;
    if (train_) {
        int ticked = 0;
        // Uses the same test that ticks the rows further down, so the number in the note matches
        // the boxes.
        for (const std::string& detail : list_.details) ticked += StartsChecked(detail) ? 1 : 0;
        // Rows ticked before the user touched anything are explained, so that one press does
        // not untrain essays the user never chose without knowing why they were chosen.
        const QString note =
            ticked == 0 ? QStringLiteral(
                              "Tick the essays to take out of the training; only ticked "
                              "essays are untrained.")
                        : QStringLiteral(
                              "%1 of %2 essays are ticked in advance: the model put them in "
                              "another group with a probability of 98 % or more, which "
                              "often means a wrong group folder.\nUntick any essay to keep; "
                              "only ticked essays are untrained.")
                              .arg(ticked)
                              .arg(count);
        auto* why = label(kTickNote, note, panel_);
        why->setWordWrap(true);
        grid->addWidget(why, 1, 0, 1, 3);
        firstRow = 2;
    }

    // The headings: the file column's, and over the detail lines the group columns', placed by
    // the characters of the fixed-pitch font the detail lines are written in.
    auto* file = label(kFileHeading, QStringLiteral(" File (Point and click to view)"), panel_);
    grid->addWidget(file, firstRow, 1, Qt::AlignLeft | Qt::AlignBottom);
    const int firstGroup = kObservedChars + kPredictedChars;
    auto* headings = new QWidget(panel_);
    auto* top = label(kProbabilityHeading, QStringLiteral("Category Probability"), headings);
    auto* sides = label(kGroupHeading, QStringLiteral("True Pred"), headings);
    for (QLabel* l : {top, sides}) {
        // The font comes before the resize, since the size hint depends on it.
        l->setFont(fixed);
        l->resize(l->sizeHint());
    }
    const int line = top->height();
    top->move(firstGroup * digit, 0);
    sides->move(0, line);
    int width = std::max(top->x() + top->width(), sides->width());
    for (int32_t g = 1; g <= groups; ++g) {
        // Group 1 gets 506 + 1 + 1 = 508, which leaves 507 to the tick note.
        auto* number = label(kProbabilityHeading + 1 + g,
                             QString::fromStdString(SignedNumberText(g)), headings);
        number->setFont(fixed);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With a digit 8 pixels wide, group 2 starts at (9 + 8) * 8 = 136 and is 64 wide, exactly
        // over its field in the detail lines.
        number->setGeometry((firstGroup + kGroupChars * (g - 1)) * digit, line, kGroupChars * digit,
                            line);
        width = std::max(width, number->x() + number->width());
    }
    // The headings are placed by hand without a layout, so the widget has to be told a size that
    // covers them all.
    headings->setFixedSize(width, 2 * line);
    grid->addWidget(headings, firstRow, 2, Qt::AlignLeft | Qt::AlignBottom);
    auto* rule = new QFrame(panel_);
    rule->setObjectName(IdName(kLine));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    grid->addWidget(rule, firstRow + 1, 0, 1, 3);

    int undecided = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const int row = firstRow + 1 + i;
        const std::string& detail = list_.details[i - 1];
        if (train_) {
            auto* box = new QCheckBox(panel_);
            box->setObjectName(IdName(1000 + i));
            // Set before the signal is connected, so building the rows does not trigger a recount
            // for each one; the call at the end does it once.
            box->setChecked(StartsChecked(detail));
            connect(box, &QCheckBox::toggled, this, &ErrorListWindow::ShowSelection);
            checks_.push_back(box);
            grid->addWidget(box, row, 0);
        }
        auto* path = new PathLabel(Shown(list_.paths[i - 1]), panel_);
        path->setObjectName(IdName(2000 + i));
        path->setFont(fixed);
        // The row number stays right for the window's life, as rows are neither added nor removed
        // after this loop.
        path->clicked = [this, i] { OpenEssay(i); };
        paths_.push_back(path);
        grid->addWidget(path, row, 1);
        auto* numbers = label(3000 + i, QString::fromStdString(detail), panel_);
        if (TiedDetail(detail, groups)) {
            // Only the label gets the extra word. The list's detail line stays as it was, because
            // OpenEssay reads its fields again.
            numbers->setText(numbers->text() + QStringLiteral("   undecided"));
            numbers->setToolTip(QStringLiteral(
                "Every group is equally likely: none of the essay's words is known to the model"));
            ++undecided;
        }
        numbers->setFont(fixed);
        grid->addWidget(numbers, row, 2, Qt::AlignLeft);
    }
    if (undecided > 0) {
        auto* apart = label(kUndecidedNote,
                            QStringLiteral("%1 of the %2 essays are undecided: every group is "
                                           "equally likely for them.")
                                .arg(undecided)
                                .arg(count),
                            panel_);
        grid->addWidget(apart, firstRow + 2 + count, 0, 1, 3);
    }
    // An empty row at the end takes the spare height, so the essays stay together at the top of a
    // tall window.
    grid->setRowStretch(firstRow + 3 + count, 1);
    ShowSelection();
}

void ErrorListWindow::ShowSelection() {
    // The box exists only after training; in the error analysis there is nothing to show.
    if (!selectAll_) return;
    const auto ticked = std::count_if(checks_.begin(), checks_.end(),
                                      [](const QCheckBox* b) { return b->isChecked(); });
    // Zero is tested first, so an empty list shows an unticked box although 0 also equals the
    // number of rows. Two ticked of five give the partial state.
    selectAll_->setCheckState(ticked == 0                                   ? Qt::Unchecked
                              : ticked == static_cast<long>(checks_.size()) ? Qt::Checked
                                                                            : Qt::PartiallyChecked);
}

void ErrorListWindow::ChooseSize() {
    // Uses the owner's screen, then the primary one, and a fixed area if Qt reports neither.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The smallest size wanted, in dialog units. The upper limits are shares of the screen: an
    // available area of 1920 by 1080 allows 1728 by 864.
    const QSize designed = DialogRect(*this, 0, 0, 270, 220).size();
    // The panel's hint leaves out the vertical scroll bar; without its width added, the bar would
    // take room from the columns and bring up a horizontal one too.
    const QSize wanted =
        panel_->sizeHint() + QSize(area_->verticalScrollBar()->sizeHint().width(), 0);
    // The frame around the window needs a little room of its own.
    resize(std::clamp(wanted.width(), designed.width(), area.width() * 9 / 10),
           std::clamp(wanted.height(), designed.height(), area.height() * 8 / 10));
}

// Takes the row number from 1 and gives an empty string outside the list. The cast holds because
// BuildPanel puts nothing but PathLabels into paths_.
QString ErrorListWindow::ShownPath(int32_t entry) const {
    if (entry < 1 || entry > static_cast<int32_t>(paths_.size())) return {};
    return static_cast<const PathLabel*>(paths_[entry - 1])->Shown();
}

// The entry counts from 1 and is not checked here; it comes from the row that was clicked.
void ErrorListWindow::OpenEssay(int32_t entry) {
    // The detail line starts with the observed and the predicted group.
    const std::string& detail = list_.details[entry - 1];
    // Cuts a field out and drops its padding, giving an empty string when the line is too short or
    // the field blank. "   3    2" yields 3 and 2, so the viewer is told "group 3, predicted 2".
    const auto field = [&detail](std::size_t from, std::size_t length) {
        const std::string s = detail.size() > from ? detail.substr(from, length) : "";
        const std::size_t first = s.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : s.substr(first);
    };
    // For a tie the predicted group is only the first one by default, so the caption says
    // undecided instead.
    const bool tied = TiedDetail(detail, groups_);
    OpenEssayViewer(list_.paths[entry - 1],
                    "group " + field(0, kObservedChars) +
                        (tied ? std::string(", undecided")
                              : ", predicted " + field(kObservedChars, kPredictedChars)),
                    this);
}

void ErrorListWindow::Untrain() {
    std::vector<bool> checked;
    // Collected in row order, which is the list's own order, so that position i speaks for entry
    // i.
    for (const QCheckBox* box : checks_) checked.push_back(box->isChecked());
    std::vector<std::string> entries = CheckedEntries(list_, checked);
    // With nothing ticked the dialog stays open and the list is unchanged.
    if (entries.empty()) {
        Ws().MessageBox("Nothing checked", "", Buttons::Ok, Icon::None);
        return;
    }
    // From here on the paths no longer line up with the detail lines, so the rows must not be used
    // again; accept closes the dialog right after.
    list_.paths = std::move(entries);
    accept();
}

}  // namespace tav

#include "qt/error_list_window_qt.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/dialog_units_qt.h"
#include "text/number_text.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr int32_t kSelectAll = 1000, kUntrain = 500, kClose = 502, kFileHeading = 503,
                  kGroupHeading = 504, kProbabilityHeading = 506, kLine = 999;

// A path that opens its essay when clicked.
class PathLabel : public QLabel {
  public:
    PathLabel(const std::string& path, QWidget* parent)
        : QLabel(QFile::decodeName(path.c_str()), parent), path_(path) {
        QPalette green = palette();
        green.setColor(QPalette::WindowText, QColor(0, 128, 0));
        setPalette(green);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path_.c_str())));
        }
        QLabel::mouseReleaseEvent(event);
    }

  private:
    std::string path_;
};

QString IdName(int32_t id) {
    return QStringLiteral("id%1").arg(id);
}

}  // namespace

ErrorListWindow::ErrorListWindow(MisclassificationList& list, int32_t what, int32_t groups,
                                 QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      list_(list),
      train_(what == 2) {
    setWindowTitle(train_ ? QStringLiteral("Tavolin - select files to remove")
                          : QStringLiteral("Tavolin - error analysis"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    resize(DialogRect(*this, 0, 0, 270, 220).size());

    // The panel sits at the top left; the scroll bars follow the window's size.
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area_->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    BuildPanel(groups);
    area_->setWidget(panel_);
    area_->verticalScrollBar()->setSingleStep(DialogRect(*this, 0, 0, 0, 12).height());
}

void ErrorListWindow::BuildPanel(int32_t groups) {
    const auto count = static_cast<int32_t>(list_.Count());
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("panel"));
    panel_->setFixedSize(DialogRect(*this, 0, 0, 155 + 48 * groups, 45 + 12 * count).size());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto place = [this](QWidget* w, int32_t id, int x, int y, int width, int height) {
        w->setObjectName(IdName(id));
        w->setGeometry(DialogRect(*this, x, y, width, height));
    };
    const auto label = [&](int32_t id, const QString& text, bool fixedPitch, int x, int y,
                           int width, int height) {
        auto* l = new QLabel(text, panel_);
        if (fixedPitch) l->setFont(fixed);
        place(l, id, x, y, width, height);
        return l;
    };

    if (train_) {
        selectAll_ = new QCheckBox(QStringLiteral("Select All"), panel_);
        place(selectAll_, kSelectAll, 0, 12, 40, 10);
        connect(selectAll_, &QCheckBox::clicked, this, [this](bool on) {
            for (QCheckBox* box : checks_) box->setChecked(on);
        });
        auto* untrain = new QPushButton(QStringLiteral("Untrain"), panel_);
        place(untrain, kUntrain, 51, 12, 30, 10);
        untrain->setAutoDefault(false);
        connect(untrain, &QPushButton::clicked, this, &ErrorListWindow::Untrain);
    }
    auto* close = new QPushButton(train_ ? QStringLiteral("Cancel") : QStringLiteral("Ok"), panel_);
    place(close, kClose, 91, 12, 30, 10);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (selectAll_) {
        // Qt's check box needs more room than the designed width; the buttons beside it move.
        const int shift = std::max(0, selectAll_->sizeHint().width() - selectAll_->width());
        selectAll_->resize(selectAll_->width() + shift, selectAll_->height());
        for (QWidget* button : panel_->findChildren<QPushButton*>())
            button->move(button->x() + shift, button->y());
    }

    label(kFileHeading, QStringLiteral(" File (Point and click to view)"), false, 10, 26, 120, 12);
    label(kGroupHeading, QStringLiteral("True      Pred "), false, 134, 26, 120, 12);
    label(kProbabilityHeading, QStringLiteral("Category Probability"), true, 160, 18, 120, 10);
    for (int32_t g = 1; g <= groups; ++g) {
        label(kProbabilityHeading + 1 + g, QString::fromStdString(SignedNumberText(g)), true,
              155 + 35 * g, 27, 30, 10);
    }
    auto* line = new QFrame(panel_);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, kLine, 0, 35, 160 + 48 * groups, 2);

    for (int32_t i = 1; i <= count; ++i) {
        const std::string& detail = list_.details[i - 1];
        const int y = 28 + 12 * i;
        if (train_) {
            auto* box = new QCheckBox(panel_);
            place(box, 1000 + i, 0, y, 10, 10);
            box->setChecked(StartsChecked(detail));
            checks_.push_back(box);
        }
        auto* path = new PathLabel(list_.paths[i - 1], panel_);
        path->setFont(fixed);
        path->setToolTip(path->text());  // the label shows only the start of a long path
        place(path, 2000 + i, 10, y, 128, 10);
        label(3000 + i, QString::fromStdString(detail), true, 129, y,
              8 * static_cast<int>(detail.size()), 10);
    }
    // Qt's fixed-pitch font can be wider than the designed columns: the panel grows so that no
    // heading or detail line is cut off (paths keep their designed width).
    QSize size = panel_->size();
    for (const QLabel* l : panel_->findChildren<QLabel*>()) {
        if (dynamic_cast<const PathLabel*>(l)) continue;
        size.setWidth(std::max(size.width(), l->x() + l->sizeHint().width()));
    }
    panel_->setFixedSize(size);
}

void ErrorListWindow::Untrain() {
    std::vector<bool> checked;
    for (const QCheckBox* box : checks_) checked.push_back(box->isChecked());
    std::vector<std::string> entries = CheckedEntries(list_, checked);
    if (entries.empty()) {
        Ws().MessageBox("Nothing checked", "", Buttons::Ok, Icon::None);
        return;
    }
    list_.paths = std::move(entries);
    accept();
}

}  // namespace tav

// SPDX-License-Identifier: Apache-2.0
#include "qt/essay_viewer_qt.h"

#include <odelix.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "project/project_info.h"
#include "qt/closable_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/revealing_table_qt.h"
#include "qt/window_place_qt.h"
#include "scoring/essay_scoring.h"
#include "sources/essay_source.h"
#include "text/display_text.h"
#include "text/store_numbers.h"
#include "training/essay_file.h"
#include "ui/pane_text.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// The bytes pass through PaneForm and Pane::FromPaneForm, so an essay is displayed by the same
// rules as text in the program's pane. The parent owns the returned edit.
QPlainTextEdit* ReadOnlyText(const std::string& bytes, const QString& name, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setPlainText(Pane::FromPaneForm(PaneForm(bytes)));
    return edit;
}

}  // namespace

EssayViewer::EssayViewer(const std::string& title, const std::string& text,
                         const std::string& revealing, QWidget* owner)
    : QWidget(owner, Qt::Window) {
    // The viewer deletes itself once it is closed, so the pointer OpenEssayViewer returns dangles
    // from then on; a caller that keeps it needs a QPointer or must listen for destroyed().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("essayViewer");
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split);
    essay_ = ReadOnlyText(text, "essay", split);
    essay_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    split->addWidget(essay_);
    // Without tokens the splitter holds the essay alone and revealing_ keeps its nullptr.
    if (!revealing.empty()) {
        auto* box = new QWidget(split);
        auto* under = new QVBoxLayout(box);
        under->setContentsMargins(0, 0, 0, 0);
        under->addWidget(
            new QLabel(QStringLiteral("Words in the essay that were potentially the most revealing "
                                      "(frequency per 1000 essays, odds for each group)"),
                       box));
        // A table, so that every group's odds stand under that group's heading.
        revealing_ =
            RevealingTable(RevealingRows(revealing, gProject.incats), gProject.incats, box);
        under->addWidget(revealing_);
        split->addWidget(box);
    }
    MakeClosable(*this, *layout);
    // Half the screen, but wide enough for the table of tokens.
    QSize size(640, 520);
    // With 1920 x 1040 available this gives 960 x 700: half the width, and three quarters of the
    // height (780) capped at 700. An area 1000 wide gives 640, one 600 wide gives 600, as the last
    // limit is the screen itself. With no screen the 640 x 520 above stands.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        size = QSize(std::min(std::max(area.width() / 2, 640), area.width()),
                     std::min(area.height() * 3 / 4, 700));
    }
    resize(size);
}

EssayViewer* OpenEssayViewer(const std::string& path, const std::string& groups, QWidget* owner) {
    std::string bytes, why;
    // The conversion runs only when the read succeeded, so the message carries the reason of
    // whichever step failed first.
    if (!ReadEssayFile(path, bytes, &why) || !ToEssayText(path, bytes, gProject.text, &why)) {
        Ws().MessageBox("The essay " + DisplayToken(path) + " cannot be read: " + why + ".",
                        kProgramName, Buttons::Ok, Icon::Warning);
        return nullptr;
    }
    // The telling tokens need the project's tables; the list of a run always has them open.
    std::string revealing;
    // A project name alone is not enough, as the tokens are looked up in the database. When either
    // is lacking the text stays empty, and the constructor then leaves the table out.
    if (!gProject.sname.empty() && SQL_DatabaseIsOpen(kDb) != 0) revealing = RevealingTokens(bytes);
    const std::string title =
        std::string(kProgramName) + " - " + DisplayToken(path) + " - " + groups;
    auto* viewer = new EssayViewer(title, bytes, revealing, owner);
    ShowWhole(*viewer);
    return viewer;
}

}  // namespace tav

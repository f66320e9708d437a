// The error list window on its own: captions and buttons of Trial and Train runs, the panel
// sized by groups and entries and reachable by scrolling, the entries that start checked,
// Select All, Untrain's answer, and a click on a path opening the essay.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <string>
#include <vector>

#include "qt/dialog_units_qt.h"
#include "qt/error_list_window_qt.h"
#include "qt/window_system_qt.h"
#include "ui/window_system.h"

using namespace tav;

namespace {

MisclassificationList List(int count) {
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    for (int i = 1; i <= count; ++i) {
        // Entry 2 has a group at 99.10 percent, the others stay below 98.
        const std::string detail =
            i == 2 ? "   1    2    0.90   99.10" : "   2    1   97.99    2.01";
        list.Add("/essays/e" + std::to_string(i) + ".txt", detail);
    }
    return list;
}

template <class T>
T* Find(QWidget& w, int id) {
    return w.findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Receives the addresses that QDesktopServices would open.
class Opened : public QObject {
    Q_OBJECT
  public slots:
    void open(const QUrl& url) { urls.push_back(url); }

  public:
    std::vector<QUrl> urls;
};

}  // namespace

TEST(ErrorListWindow, TrialRunShowsOnlyOkAndAnswersNothing) {
    MisclassificationList list = List(3);
    ErrorListWindow window(list, 1, 2, nullptr);
    EXPECT_EQ(window.windowTitle(), "Tavolin - error analysis");
    EXPECT_EQ(Find<QPushButton>(window, 502)->text(), "Ok");
    EXPECT_EQ(Find<QPushButton>(window, 500), nullptr);
    EXPECT_EQ(Find<QCheckBox>(window, 1000), nullptr);
    EXPECT_EQ(Find<QCheckBox>(window, 1001), nullptr);
    EXPECT_EQ(Find<QLabel>(window, 2003)->text(), "/essays/e3.txt");
    EXPECT_EQ(Find<QLabel>(window, 3003)->text(), "   2    1   97.99    2.01");
    EXPECT_EQ(Find<QLabel>(window, 503)->text(), " File (Point and click to view)");
    EXPECT_EQ(Find<QLabel>(window, 504)->text(), "True      Pred ");
    EXPECT_EQ(Find<QLabel>(window, 506)->text(), "Category Probability");
    EXPECT_EQ(Find<QLabel>(window, 508)->text(), " 1");
    EXPECT_EQ(Find<QLabel>(window, 509)->text(), " 2");
    EXPECT_EQ(Find<QLabel>(window, 510), nullptr);
    QTimer::singleShot(0, [&window] { Find<QPushButton>(window, 502)->click(); });
    EXPECT_EQ(window.exec(), 0);
    EXPECT_EQ(list.paths[0], "/essays/e1.txt");
}

TEST(ErrorListWindow, TrainRunChecksConfidentEntriesAndUntrainsTheChecked) {
    QtWindowSystem ws;
    SetWindowSystem(&ws);
    MisclassificationList list = List(5);
    ErrorListWindow window(list, 2, 2, nullptr);
    EXPECT_EQ(window.windowTitle(), "Tavolin - select files to remove");
    EXPECT_EQ(Find<QPushButton>(window, 502)->text(), "Cancel");
    EXPECT_EQ(Find<QPushButton>(window, 500)->text(), "Untrain");
    EXPECT_EQ(Find<QCheckBox>(window, 1000)->text(), "Select All");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Find<QCheckBox>(window, 1000 + i)->isChecked(), i == 2);

    // Select All sets every entry to its own state, both ways.
    Find<QCheckBox>(window, 1000)->click();
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Find<QCheckBox>(window, 1000 + i)->isChecked());
    Find<QCheckBox>(window, 1000)->click();
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(Find<QCheckBox>(window, 1000 + i)->isChecked());

    QString said;
    QTimer::singleShot(0, [&] {
        // Nothing checked: the message, and the list stays open.
        QTimer::singleShot(0, [&said] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            said = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        Find<QPushButton>(window, 500)->click();
        EXPECT_TRUE(window.isVisible());
        Find<QCheckBox>(window, 1002)->click();
        Find<QCheckBox>(window, 1005)->click();
        Find<QPushButton>(window, 500)->click();
    });
    EXPECT_EQ(window.exec(), 1);
    EXPECT_EQ(said, "Nothing checked");
    EXPECT_EQ(list.paths, (std::vector<std::string>{"  /essays/e2.txt", "  /essays/e5.txt"}));
    SetWindowSystem(nullptr);
}

TEST(ErrorListWindow, CancelAndTheCloseBoxAnswerNothing) {
    for (const bool closeBox : {false, true}) {
        MisclassificationList list = List(2);
        ErrorListWindow window(list, 2, 2, nullptr);
        QTimer::singleShot(0, [&] {
            if (closeBox) {
                window.close();
            } else {
                Find<QPushButton>(window, 502)->click();
            }
        });
        EXPECT_EQ(window.exec(), 0);
        EXPECT_EQ(list.paths[1], "/essays/e2.txt");
    }
}

TEST(ErrorListWindow, PanelIsSizedByGroupsAndEntriesAndScrollsToTheLast) {
    MisclassificationList list = List(120);
    ErrorListWindow window(list, 2, 3, nullptr);
    window.show();
    QApplication::processEvents();
    const QSize designed = DialogRect(window, 0, 0, 155 + 48 * 3, 45 + 12 * 120).size();
    EXPECT_EQ(window.Panel()->height(), designed.height());
    EXPECT_GE(window.Panel()->width(), designed.width());
    EXPECT_EQ(window.size(), DialogRect(window, 0, 0, 270, 220).size());
    EXPECT_EQ(window.Panel()->pos(), QPoint(0, 0));

    QScrollBar* bar = window.Area()->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), window.Panel()->height() - window.Area()->viewport()->height());
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QLabel* last = Find<QLabel>(window, 2120);
    const QPoint seen = last->mapTo(window.Area()->viewport(), QPoint(0, last->height() - 1));
    EXPECT_TRUE(window.Area()->viewport()->rect().contains(seen));
    EXPECT_EQ(window.Panel()->y(), -bar->value());
}

TEST(ErrorListWindow, ClickOnAPathOpensTheEssay) {
    MisclassificationList list = List(2);
    ErrorListWindow window(list, 1, 2, nullptr);
    window.show();
    Opened opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    QLabel* path = Find<QLabel>(window, 2002);
    EXPECT_EQ(path->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(path->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QTest::mouseClick(path, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile("/essays/e2.txt"));
    EXPECT_TRUE(window.isVisible());  // the list stays open
}

#include "error_list_window_test.moc"

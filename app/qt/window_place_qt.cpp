// SPDX-License-Identifier: Apache-2.0
#include "qt/window_place_qt.h"

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "commands/settings.h"
#include "qt/app_window_qt.h"
#include "qt/pane_qt.h"

namespace tav {

namespace {

constexpr char kKey[] = "geometry";
// What a title bar and borders usually take, for a window whose frame is not known yet.
constexpr QSize kFrameAllowance(8, 32);
constexpr char kFontKey[] = "font";

QSettings PlaceSettings() {
    return QSettings(QFile::decodeName(WindowPlaceFile().c_str()), QSettings::IniFormat);
}

// The screen whose area holds the frame's centre, else the one nearest to it.
const QScreen* ScreenOf(const QRect& frame) {
    if (const QScreen* at = QGuiApplication::screenAt(frame.center())) return at;
    const QScreen* nearest = QGuiApplication::primaryScreen();
    int best = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QPoint c = frame.center();
        const int dx = std::max({area.left() - c.x(), 0, c.x() - area.right()});
        const int dy = std::max({area.top() - c.y(), 0, c.y() - area.bottom()});
        const int distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

}  // namespace

std::string WindowPlaceFile() {
    return (std::filesystem::path(SettingsFilePath()).parent_path() / "tavolin-window.ini")
        .string();
}

QRect ClampedInto(const QRect& frame, const QRect& area) {
    QRect r(frame.topLeft(),
            QSize(std::min(frame.width(), area.width()), std::min(frame.height(), area.height())));
    r.moveLeft(std::clamp(r.left(), area.left(), area.left() + area.width() - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.top() + area.height() - r.height()));
    return r;
}

void KeepOnScreen(QWidget& window) {
    QRect frame = window.frameGeometry();
    // Before the window system has framed the window its frame is not known: a title bar and
    // borders are allowed for, and the window is checked again once it shows.
    if (frame == window.geometry() && !window.isVisible())
        frame.setSize(frame.size() + kFrameAllowance);
    const QScreen* screen = ScreenOf(frame);
    if (!screen) return;
    const QRect target = ClampedInto(frame, screen->availableGeometry());
    if (target == frame) return;
    const QSize margins = frame.size() - window.geometry().size();
    window.resize(target.size() - margins);
    window.move(target.topLeft());  // a top-level window's position is its frame's
}

void KeepOnScreenOnceFramed(QWidget& window) {
    // The window system frames a window shortly after it shows; until then it is asked again.
    auto* poll = new QTimer(&window);
    poll->setInterval(50);
    auto tries = std::make_shared<int>(20);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, tries] {
        if (window.frameGeometry() == window.geometry() && --*tries > 0) return;
        poll->deleteLater();
        KeepOnScreen(window);
    });
    poll->start();
}

QRect BesideRect(const QRect& anchor, const QSize& frame, const QRect& area, int gap) {
    // Room on each side, in the order the sides are tried, and the candidate frame there.
    const int right = area.right() - anchor.right() - gap;
    const int below = area.bottom() - anchor.bottom() - gap;
    const int left = anchor.left() - area.left() - gap;
    const int above = anchor.top() - area.top() - gap;
    struct Side {
        int room;
        int need;
        QRect place;
    };
    const Side sides[] = {
        {right, frame.width(), QRect(QPoint(anchor.right() + 1 + gap, anchor.top()), frame)},
        {below, frame.height(), QRect(QPoint(anchor.left(), anchor.bottom() + 1 + gap), frame)},
        {left, frame.width(),
         QRect(QPoint(anchor.left() - gap - frame.width(), anchor.top()), frame)},
        {above, frame.height(),
         QRect(QPoint(anchor.left(), anchor.top() - gap - frame.height()), frame)},
    };
    const Side* best = &sides[0];
    for (const Side& side : sides) {
        if (side.room >= side.need) {
            // It fits across; along the anchor it may still need to move onto the screen.
            return ClampedInto(side.place, area);
        }
        if (side.room * best->need > best->room * side.need) best = &side;
    }
    // Nowhere whole: the side with the most room for it, the window cut to that room.
    QRect r = best->place;
    const int room = std::max(best->room, 1);
    if (best == &sides[0]) r.setWidth(room);
    if (best == &sides[1]) r.setHeight(room);
    if (best == &sides[2]) r = QRect(anchor.left() - gap - room, r.top(), room, r.height());
    if (best == &sides[3]) r = QRect(r.left(), anchor.top() - gap - room, r.width(), room);
    return ClampedInto(r, area);
}

void PlaceOver(QWidget& window, const QWidget& over) {
    const QRect overFrame = over.frameGeometry();
    const QScreen* screen = ScreenOf(overFrame);
    if (!screen) return;
    // Before it is shown the window's frame is not known yet: the other's is like it.
    const QSize margins = overFrame.size() - over.geometry().size();
    QRect frame(QPoint(), window.size() + margins);
    frame.moveCenter(overFrame.center());
    frame = ClampedInto(frame, screen->availableGeometry());
    window.resize(frame.size() - margins);
    window.move(frame.topLeft());
}

void PlaceBeside(QWidget& window, const QWidget& anchor) {
    const QRect anchorFrame = anchor.frameGeometry();
    const QScreen* screen = ScreenOf(anchorFrame);
    if (!screen) return;
    // Before it is shown the window's frame is not known yet: the anchor's is like it.
    const QSize margins = anchorFrame.size() - anchor.geometry().size();
    const QRect frame =
        BesideRect(anchorFrame, window.size() + margins, screen->availableGeometry(), 8);
    window.resize(frame.size() - margins);
    window.move(frame.topLeft());
}

bool RestoreWindowPlace(MainWindow& window) {
    QSettings settings = PlaceSettings();
    const QString described = settings.value(kFontKey).toString();
    QFont font;
    if (!described.isEmpty() && font.fromString(described)) window.EditorPane().setFont(font);
    const QByteArray geometry = settings.value(kKey).toByteArray();
    if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
    KeepOnScreen(window);
    return true;
}

void SaveWindowPlace(MainWindow& window) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(WindowPlaceFile()).parent_path(), ec);
    QSettings settings = PlaceSettings();
    settings.setValue(kKey, window.saveGeometry());
    settings.setValue(kFontKey, window.EditorPane().font().toString());
    settings.sync();
}

}  // namespace tav

#include "qt/window_place_qt.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QWidget>
#include <filesystem>

#include "commands/settings.h"

namespace tav {

namespace {

constexpr char kKey[] = "geometry";

QSettings PlaceSettings() {
    return QSettings(QFile::decodeName(WindowPlaceFile().c_str()), QSettings::IniFormat);
}

}  // namespace

std::string WindowPlaceFile() {
    return (std::filesystem::path(SettingsFilePath()).parent_path() / "tavolin-window.ini")
        .string();
}

bool RestoreWindowPlace(QWidget& window) {
    const QByteArray geometry = PlaceSettings().value(kKey).toByteArray();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void SaveWindowPlace(const QWidget& window) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(WindowPlaceFile()).parent_path(), ec);
    QSettings settings = PlaceSettings();
    settings.setValue(kKey, window.saveGeometry());
    settings.sync();
}

}  // namespace tav

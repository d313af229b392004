#pragma once

#include <filesystem>

class QWidget;

namespace tillview {

class VideoWindow;

// The small windows of the panel's menu. Each opens beside the panel and returns at once: the
// register's lines go on arriving while it is open, and it is gone when it is closed.

// Where the shop's data files and journal are, with a button that opens the folder in the desktop's
// file manager.
void ShowShopFolder(QWidget& panel, const std::filesystem::path& folder);

// The panel's own settings: the view size, kept for the next start.
void ShowSettings(VideoWindow& panel);

// The program's name, version and what it does.
void ShowAbout(QWidget& panel);

}  // namespace tillview

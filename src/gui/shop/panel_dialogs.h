#pragma once

#include <filesystem>

class QWidget;

namespace tillview {

class DailyJournalCopies;
class VideoWindow;

// The daily copy of the journal as Settings… changes it: the shop folder whose tillview.conf keeps
// it, and the running copies that take it at once.
struct DailyCopySetting {
  std::filesystem::path shopFolder;
  DailyJournalCopies& copies;
};

// The small windows of the panel's menu. Each opens beside the panel and returns at once: the
// register's lines go on arriving while it is open, and it is gone when it is closed.

// Where the shop's data files and journal are, with a button that opens the folder in the desktop's
// file manager.
void ShowShopFolder(QWidget& panel, const std::filesystem::path& folder);

// The panel's own settings: the view size, kept for the next start, and the daily copy of the
// journal (its folder, the copies kept, or none), written into the shop's settings file.
void ShowSettings(VideoWindow& panel, const DailyCopySetting& dailyCopy);

// The program's name, version and what it does.
void ShowAbout(QWidget& panel);

}  // namespace tillview

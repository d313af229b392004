#pragma once

#include <filesystem>

namespace tillview {

class DailyJournalCopies;
class VideoWindow;

// The daily copy of the journal as Settings… changes it: the shop folder whose tillview.conf keeps
// it, and the running copies that take it at once.
struct DailyCopySetting {
  std::filesystem::path shopFolder;
  DailyJournalCopies& copies;
};

// The panel's own settings, beside the panel: the view size, kept for the next start, and the daily
// copy of the journal (its folder, the copies kept, or none), written into the shop's settings
// file.
void ShowSettings(VideoWindow& panel, const DailyCopySetting& dailyCopy);

}  // namespace tillview

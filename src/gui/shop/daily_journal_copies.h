#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "gui/desktop/background_copy.h"

namespace tillview {

// The journal's copy of the day in the folder the shop's settings name, made when the panel
// starts and looked after every hour (a day that begins while the panel runs gets its copy too),
// keeping the newest `keep`. No folder: no copy. A copy that cannot be made is told on `log`,
// once for each reason. The copy is made off the window's thread: the register's passes go on.
class DailyJournalCopies : public QObject {
 public:
  DailyJournalCopies(std::filesystem::path journal, std::filesystem::path folder, std::size_t keep,
                     std::ostream& log);

  // The folder and number chosen while the panel runs, taken at once: the day's copy is made
  // in the new folder now (an empty folder stops the copies).
  void Use(std::filesystem::path folder, std::size_t keep);

  const std::filesystem::path& Folder() const { return folder_; }
  std::size_t Keep() const { return keep_; }

 private:
  void CopyOfToday();
  void Tell(const std::string& problem);

  std::filesystem::path journal_;
  std::filesystem::path folder_;
  std::size_t keep_;
  std::ostream& log_;
  std::string lastProblem_;
  QTimer timer_;
  // The copy under way; asked for again while it runs (another folder chosen), it is made again
  // when it ends.
  std::unique_ptr<BackgroundCopy> copy_;
  bool copyAgain_ = false;
};

}  // namespace tillview

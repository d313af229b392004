#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace tillview {

// The journal's copy of the day in the folder the shop's settings name, made when the panel
// starts and looked after every hour (a day that begins while the panel runs gets its copy too),
// keeping the newest `keep`. A copy that cannot be made is told on `log`, once for each reason.
class DailyJournalCopies : public QObject {
 public:
  DailyJournalCopies(std::filesystem::path journal, std::filesystem::path folder, std::size_t keep,
                     std::ostream& log);

 private:
  void CopyOfToday();

  std::filesystem::path journal_;
  std::filesystem::path folder_;
  std::size_t keep_;
  std::ostream& log_;
  std::string lastProblem_;
  QTimer timer_;
};

}  // namespace tillview

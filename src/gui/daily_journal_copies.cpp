#include "gui/daily_journal_copies.h"

#include <chrono>
#include <ostream>

#include "journal/daily_copies.h"

namespace tillview {

DailyJournalCopies::DailyJournalCopies(std::filesystem::path journal, std::filesystem::path folder,
                                       std::size_t keep, std::ostream& log)
    : journal_(std::move(journal)), folder_(std::move(folder)), keep_(keep), log_(log) {
  connect(&timer_, &QTimer::timeout, this, [this] { CopyOfToday(); });
  timer_.start(std::chrono::hours(1));
  QTimer::singleShot(0, this, [this] { CopyOfToday(); });
}

void DailyJournalCopies::CopyOfToday() {
  const std::string problem = journal::MakeDailyCopy(
      journal_, folder_, journal::LocalDateOf(journal::NowUtcMillis()), keep_);
  if (!problem.empty() && problem != lastProblem_) {
    log_ << "tillview: the daily copy of the journal: " << problem << '\n';
  }
  lastProblem_ = problem;
}

}  // namespace tillview

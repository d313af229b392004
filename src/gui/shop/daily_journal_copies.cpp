/*
 * Makes the journal's daily copy. Use sets the folder and count, starts an hourly timer and
 * schedules an attempt right away. Each attempt hands MakeDailyCopy to a BackgroundCopy and
 * reports its problem text through Tell. Only one copy runs at a time: a request while one is
 * unfinished sets copyAgain_, and the finishing callback schedules one more attempt.
 */
#include "gui/shop/daily_journal_copies.h"

#include <QCoreApplication>
#include <chrono>
#include <ostream>

#include "journal/daily_copies.h"
#include "words/message_prefix.h"

namespace tillview {

DailyJournalCopies::DailyJournalCopies(std::filesystem::path journal, std::filesystem::path folder,
                                       std::size_t keep, std::ostream& log)
    : journal_(std::move(journal)), keep_(keep), log_(log) {
  connect(&timer_, &QTimer::timeout, this, [this] { CopyOfToday(); });
  timer_.setInterval(std::chrono::hours(1));
  Use(std::move(folder), keep);
}

void DailyJournalCopies::Use(std::filesystem::path folder, std::size_t keep) {
  folder_ = std::move(folder);
  keep_ = keep;
  lastProblem_.clear();
  if (folder_.empty()) {
    timer_.stop();
    return;
  }
  timer_.start();
  // After the current event: at the start the panel shows first, and a dialog closes first.
  QTimer::singleShot(0, this, [this] { CopyOfToday(); });
}

void DailyJournalCopies::CopyOfToday() {
  if (folder_.empty()) {
    return;
  }
  // The copy under way keeps running. Another attempt follows once it finishes, so a newly chosen
  // folder still gets its copy.
  if (copy_ && !copy_->Finished()) {
    copyAgain_ = true;
    return;
  }
  copyAgain_ = false;
  copy_ = std::make_unique<BackgroundCopy>(
      nullptr,
      [journal = journal_, folder = folder_, keep = keep_] {
        return journal::MakeDailyCopy(journal, folder,
                                      journal::LocalDateOf(journal::NowUtcMillis()), keep);
      },
      [this](const std::string& problem) {
        Tell(problem);
        if (copyAgain_) {
          QTimer::singleShot(0, this, [this] { CopyOfToday(); });
        }
      });
}

void DailyJournalCopies::Tell(const std::string& problem) {
  // Only a new, non-empty problem is logged, so the same failure repeating every hour appears
  // once.
  if (!problem.empty() && problem != lastProblem_) {
    log_ << kMessagePrefix
         << QCoreApplication::translate("JournalBackup", "the daily copy of the journal: %1")
                .arg(QString::fromStdString(problem))
                .toStdString()
         << '\n';
  }
  // A success clears lastProblem_, so the same failure after it is logged again.
  lastProblem_ = problem;
}

}  // namespace tillview

/*
 * Keeps a daily copy of the journal. Use sets the folder and count, starts an hourly timer and
 * queues one immediate attempt. CopyOfToday passes today's local date to journal::MakeDailyCopy.
 * An empty folder stops the timer and makes CopyOfToday do nothing. A failure is logged only when
 * its message differs from the previous attempt's.
 */
#include "gui/daily_journal_copies.h"

#include <QCoreApplication>
#include <chrono>
#include <ostream>

#include "journal/daily_copies.h"

namespace tillview {

DailyJournalCopies::DailyJournalCopies(std::filesystem::path journal, std::filesystem::path folder,
                                       std::size_t keep, std::ostream& log)
    : journal_(std::move(journal)), keep_(keep), log_(log) {
  // The timer is connected only here; Use merely starts or stops it, so calling Use again adds no
  // second connection.
  connect(&timer_, &QTimer::timeout, this, [this] { CopyOfToday(); });
  timer_.setInterval(std::chrono::hours(1));
  Use(std::move(folder), keep);
}

void DailyJournalCopies::Use(std::filesystem::path folder, std::size_t keep) {
  folder_ = std::move(folder);
  keep_ = keep;
  // Forgetting the last problem lets a failure that persists be logged again under the new
  // settings.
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
  const std::string problem = journal::MakeDailyCopy(
      journal_, folder_, journal::LocalDateOf(journal::NowUtcMillis()), keep_);
  // An empty result means success; the same failure three hours running is logged once, and a
  // success in between clears it.
  if (!problem.empty() && problem != lastProblem_) {
    log_ << "tillview: "
         << QCoreApplication::translate("JournalBackup", "the daily copy of the journal: %1")
                .arg(QString::fromStdString(problem))
                .toStdString()
         << '\n';
  }
  lastProblem_ = problem;
}

}  // namespace tillview

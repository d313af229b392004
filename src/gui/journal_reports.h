#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

#include "gui/journal_worker.h"
#include "journal/period_report.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QStackedWidget;
class QTreeWidget;

namespace tillview {

// The periods a report can be of.
enum class ReportPeriod { kToday, kDay, kWeek, kMonth, kRange };

// The first and last day of the period of `kind` around `from` (`to` ends a range; `today` is
// the day of kToday): a week runs Monday to Sunday, a month from its first day to its last.
std::pair<journal::LocalDate, journal::LocalDate> DaysOfPeriod(ReportPeriod kind,
                                                               journal::LocalDate from,
                                                               journal::LocalDate to,
                                                               journal::LocalDate today);

// The journal window's reports: the period chosen, its figures beside those of the period before,
// and the sales left open, listed apart. The report is read on the journal window's reading
// thread; "Reading..." stands where the figures will be, and the reason where they could not be.
class JournalReports : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(JournalReports)

 public:
  // `till` names the till chosen (empty: every till); `taken` hears what the journal said of
  // itself with each answer.
  JournalReports(JournalWorker& worker, std::function<std::string()> till,
                 std::function<void(const JournalFacts&)> taken, QWidget* parent = nullptr);

  // Reads the report of the period chosen.
  void Read();

 private:
  struct ReportRead {
    journal::PeriodReport report;
    bool ofThisTill = false;  // read from this till's own journal, which keeps what was paid
  };
  void ShowReport(const ReportRead& read, const JournalFacts& facts);
  void ShowFigures(const journal::PeriodReport& report);
  void ShowOpenSales(const journal::PeriodReport& report);

  JournalWorker& worker_;
  std::function<std::string()> till_;
  std::function<void(const JournalFacts&)> taken_;
  QComboBox* period_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLabel* heading_ = nullptr;
  QStackedWidget* place_ = nullptr;
  QTreeWidget* figures_ = nullptr;
  QTreeWidget* openSales_ = nullptr;
};

}  // namespace tillview

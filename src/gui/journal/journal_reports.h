#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "gui/journal/journal_worker.h"
#include "journal/period_report.h"
#include "readers/shop_money.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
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
// The report shown can be printed or saved as PDF.
class JournalReports : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(JournalReports)

 public:
  // `shopFolder` holds the files a saving never writes over, `shop` the shop's name and money
  // that head the report and write its amounts; `till` names the till chosen among
  // a journal server's (empty: every till; none for this till's own journal); `taken` hears what
  // the journal said of itself with each answer; `told` what came of a saving.
  JournalReports(JournalWorker& worker, QString shopFolder, ShopMoney shop,
                 std::function<std::optional<std::string>()> till,
                 std::function<void(const JournalFacts&)> taken,
                 std::function<void(const QString&)> told, QWidget* parent = nullptr);

  // Reads the report of the period chosen. `refresh`: again, for the rows come since, with the
  // report shown until the new one comes.
  void Read(bool refresh = false);

 private:
  void ShowReport(const journal::PeriodReport& report, const JournalFacts& facts);
  void ShowFigures(const journal::PeriodReport& report);
  void ShowOpenSales(const journal::PeriodReport& report);
  void Print();
  void SaveAsPdf();
  QString FileName() const;

  JournalWorker& worker_;
  QString shopFolder_;
  ShopMoney shop_;
  std::function<std::optional<std::string>()> till_;
  std::function<void(const JournalFacts&)> taken_;
  std::function<void(const QString&)> told_;
  std::optional<journal::PeriodReport> shown_;  // the report on the screen, to print
  QString tillsShown_;                          // whose tills it is of, in words
  QComboBox* period_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLabel* heading_ = nullptr;
  QStackedWidget* place_ = nullptr;
  QTreeWidget* figures_ = nullptr;
  QTreeWidget* openSales_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* savePdf_ = nullptr;
};

}  // namespace tillview

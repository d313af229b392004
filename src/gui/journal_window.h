#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>

#include "journal/journal_reader.h"

class QChartView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tillview {

// The shop's journal: the receipts of a day with their times and totals, the lines of the
// receipt chosen as the register printed them, a search by text or amount across all days, the
// day's totals by department and by hour, and the export of a range of days as CSV. It reads the
// journal on a connection of its own and reads again whenever the journal has new rows.
class JournalWindow : public QWidget {
 public:
  explicit JournalWindow(std::filesystem::path journalFile, QWidget* parent = nullptr);

  // Shows the day's receipts and totals.
  void ShowDay(journal::LocalDate day);
  // Today, or the last day with lines when today has none.
  void ShowLatestDay();
  // Words about the journal's trouble, shown at the foot of the window; empty for none.
  void SetJournalStatus(const QString& words);
  // Reads the journal again when it has new rows since it was last read.
  void RefreshIfChanged();
  // Writes the lines of the days chosen on the export tab to `file` as CSV; false when it could
  // not, with the reason at the foot of the window.
  bool ExportTo(const QString& file);

  journal::LocalDate Day() const { return day_; }

 private:
  QWidget* BuildDayBar();
  QWidget* BuildReceiptsTab();
  QWidget* BuildSearchTab();
  QWidget* BuildSummaryTab();
  QWidget* BuildExportTab();
  bool OpenReader();
  void ReadDay();
  void ShowReceiptLines(std::optional<std::int64_t> number);
  void RunSearch();
  void GoToHit(QTreeWidgetItem* hit);
  void StepDay(bool forward);
  void ChooseExportFile();
  void ShowFoot();

  std::filesystem::path file_;
  journal::JournalReader reader_;
  journal::LocalDate day_;
  std::int64_t readSequence_ = -1;
  QString problem_;
  QString journalStatus_;

  QDateEdit* dayEdit_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* receipts_ = nullptr;
  QPlainTextEdit* receiptLines_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QTreeWidget* searchHits_ = nullptr;
  QLabel* dayTotals_ = nullptr;
  QChartView* departmentChart_ = nullptr;
  QChartView* hourChart_ = nullptr;
  QDateEdit* exportFrom_ = nullptr;
  QDateEdit* exportTo_ = nullptr;
  QLabel* foot_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
};

}  // namespace tillview

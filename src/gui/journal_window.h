#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "journal/journal_source.h"
#include "server/journal_to_read.h"

class QChartView;
class QComboBox;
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
// journal on a connection of its own and reads again whenever the journal has new rows. A journal
// server holds several tills: the window then shows them all, or the one chosen.
class JournalWindow : public QWidget {
 public:
  // Opens the journal to read: the server's, or this till's own.
  using Opener = std::function<server::JournalToRead()>;

  // `exportFolder` is where the export's file dialog begins.
  JournalWindow(Opener open, std::filesystem::path exportFolder, QWidget* parent = nullptr);
  // This till's own journal file.
  explicit JournalWindow(std::filesystem::path journalFile, QWidget* parent = nullptr);

  // Shows the day's receipts and totals.
  void ShowDay(journal::LocalDate day);
  // Today, or the last day with lines when today has none.
  void ShowLatestDay();
  // Words about the journal's trouble, shown at the foot of the window; empty for none. The
  // journal is opened again, as the trouble may have changed which one can be read.
  void SetJournalStatus(const QString& words);
  // Reads only the till of that name (of those the journal server holds); empty: every till.
  void ChooseTill(const QString& till);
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
  void ForgetReader();
  bool SeveralTills() const { return !tills_.isEmpty(); }
  void ShowTills();
  void ReadDay();
  void ShowReceiptLines(const QTreeWidgetItem* receipt);
  void RunSearch();
  void GoToHit(QTreeWidgetItem* hit);
  void StepDay(bool forward);
  void ChooseExportFile();
  void ShowFoot();

  Opener open_;
  std::filesystem::path exportFolder_;  // where the export's file dialog begins
  std::unique_ptr<journal::JournalSource> reader_;
  QStringList tills_;  // the tills of a journal server; none for a till's own journal
  QString till_;       // the till chosen; empty: every till
  journal::LocalDate day_;
  std::int64_t readSequence_ = -1;
  bool waitForNews_ = false;  // the journal failed a read: the timer leaves it until news come
  QString problem_;
  QString note_;  // why this till's own journal stands in for the server's
  QString journalStatus_;

  QDateEdit* dayEdit_ = nullptr;
  QWidget* tillBox_ = nullptr;
  QComboBox* tillChoice_ = nullptr;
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

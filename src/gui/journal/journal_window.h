#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "gui/journal/journal_worker.h"
#include "journal/journal_source.h"
#include "readers/shop_money.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tillview {

class JournalReports;

// The shop's journal: the receipts of a day with their times and totals, the lines of the
// receipt chosen as the register printed them, a search by text or amount across all days, the
// day's totals by department and by hour, and the export of a range of days as CSV. It reads the
// journal on a thread and a connection of its own, never on the window's thread, which also runs
// the register's mirror: what is being read says "Reading..." where it will show, and a read that
// fails says why there. A report of any period sets its figures beside the period before's. A
// report, and a copy of the receipt chosen, can be printed or saved as PDF. It reads again
// whenever the journal has new rows. A journal server holds
// several tills: the window then shows them all, or the one chosen.
class JournalWindow : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(JournalWindow)

 public:
  // Opens the journal to read: the server's, or this till's own. Called on the reading thread.
  using Opener = JournalWorker::Opener;

  // `exportFolder` is the shop folder: its files are never written over by a saving, and its
  // settings give the shop's name and money. Files are offered in the user's documents folder.
  JournalWindow(Opener open, std::filesystem::path exportFolder, QWidget* parent = nullptr);
  // This till's own journal file.
  explicit JournalWindow(std::filesystem::path journalFile, QWidget* parent = nullptr);

  ~JournalWindow() override;
  JournalWindow(const JournalWindow&) = delete;
  JournalWindow& operator=(const JournalWindow&) = delete;

  // Shows the day's receipts and totals.
  void ShowDay(journal::LocalDate day);
  // Today, or the last day with lines when today has none.
  void ShowLatestDay();
  // Brings the Reports tab to the front, which reads its report.
  void ShowReports();
  // Words about the journal's trouble, shown at the foot of the window; empty for none. The
  // journal is opened again, as the trouble may have changed which one can be read.
  void SetJournalStatus(const QString& words);
  // Reads only the till of that name (of those the journal server holds); empty: every till.
  void ChooseTill(const QString& till);
  // Reads the journal again when it has new rows since it was last read; not while the last
  // reading of the day is still under way.
  void RefreshIfChanged();
  // Writes the lines of the days chosen on the export tab to `file` as CSV, on the reading
  // thread; the foot of the window says when it is done, or why it could not.
  void ExportTo(const QString& file);

  journal::LocalDate Day() const { return day_; }
  // Something asked of the journal has not been shown yet.
  bool Reading() const { return worker_->AnyPending(); }

 private:
  QWidget* BuildDayBar();
  QWidget* BuildReceiptsTab();
  QWidget* BuildSearchTab();
  QWidget* BuildSummaryTab();
  QString Amount(std::int64_t amount) const;
  QWidget* BuildExportTab();
  // A receipt by its till and number.
  struct ReceiptKey {
    QString till;
    qlonglong number = 0;
    bool operator==(const ReceiptKey&) const = default;
  };
  struct DayRead;

  bool SeveralTills() const { return !tills_.isEmpty(); }
  void TakeFacts(const JournalFacts& facts);
  void ShowTills(const std::vector<std::string>& tills, const std::string& till);
  void ShowUnread(const JournalFacts& facts);
  // `refresh`: only when the journal changed, and with the rows shown until the new ones come.
  void ReadDay(bool refresh = false);
  void ShowDayRead(const DayRead& read, const JournalFacts& facts);
  void ShowReceipts(const std::vector<journal::ReceiptRow>& receipts);
  void ShowSummary(const journal::DaySummary& summary);
  void ShowReceiptLines(const QTreeWidgetItem* receipt);
  // The receipt whose lines are shown, once they are.
  std::optional<journal::ReceiptRow> ReceiptShown() const;
  void PrintReceipt();
  void SaveReceiptAsPdf();
  // Words at the foot of the window, for what came of something the user asked.
  void Tell(const QString& words);
  void RunSearch();
  void ShowHits(const std::vector<journal::LineRow>& hits, const JournalFacts& facts);
  void GoToHit(QTreeWidgetItem* hit);
  void AskForDay(std::function<std::optional<journal::LocalDate>(journal::JournalSource&)> find);
  void StepDay(bool forward);
  void ChooseExportFile();
  void ShowFoot();

  std::filesystem::path exportFolder_;  // the shop folder, whose files a saving keeps
  ShopMoney shop_;                      // its name and money
  QStringList tills_;  // the tills of a journal server; none for a till's own journal
  QString till_;       // the till chosen; empty: every till
  journal::LocalDate day_;
  std::int64_t readSequence_ = -1;
  bool readable_ = false;     // the journal was open after the last answer
  bool waitForNews_ = false;  // the journal failed a read: the timer leaves it until news come
  std::optional<ReceiptKey> receiptToChoose_;     // once the day is read: a search hit's receipt
  std::optional<ReceiptKey> linesOf_;             // the receipt whose lines are shown or read
  std::vector<journal::ReceiptRow> receiptRows_;  // the day's receipts, as shown
  std::vector<journal::LineRow> linesShown_;      // the lines of `linesOf_`, once read
  QString problem_;
  QString note_;  // why this till's own journal stands in for the server's
  QString journalStatus_;

  QDateEdit* dayEdit_ = nullptr;
  QWidget* tillBox_ = nullptr;
  QComboBox* tillChoice_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  JournalReports* reports_ = nullptr;
  QStackedWidget* receiptsPlace_ = nullptr;
  QTreeWidget* receipts_ = nullptr;
  QPlainTextEdit* receiptLines_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QStackedWidget* searchPlace_ = nullptr;
  QTreeWidget* searchHits_ = nullptr;
  QLabel* dayTotals_ = nullptr;
  QChartView* departmentChart_ = nullptr;
  QChartView* hourChart_ = nullptr;
  QTreeWidget* departmentValues_ = nullptr;
  QTreeWidget* hourValues_ = nullptr;
  QDateEdit* exportFrom_ = nullptr;
  QDateEdit* exportTo_ = nullptr;
  QLabel* foot_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  // Last: it ends, and lets the journal go, before the widgets its answers fill.
  std::unique_ptr<JournalWorker> worker_;
};

}  // namespace tillview

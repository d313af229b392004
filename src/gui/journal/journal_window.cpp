/*
 * Shows a journal in one window, one day and one till at a time: that day's receipts with the
 * lines of the one chosen, its totals and charts, a text search, reports, a CSV export and the
 * chain's verification. Each request goes through `worker_`, with a kind, the till chosen and a
 * function run on a `JournalSource` off the window's thread; its answer comes back to a callback
 * with the result and the `JournalFacts`. Each callback first folds those facts in with
 * `TakeFacts`, then shows the result and rebuilds the foot. `day_`, `till_`, `readSequence_`,
 * `readable_` and `waitForNews_` are shared by every tab, so changing the day or till rereads what
 * is shown. A one-second timer rereads the day only when the journal's change mark has moved.
 */
#include "gui/journal/journal_window.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

#include "cli/output_guard.h"
#include "gui/desktop/fit_screen.h"
#include "gui/desktop/fonts.h"
#include "gui/desktop/panel_values.h"
#include "gui/journal/journal_charts.h"
#include "gui/journal/journal_places.h"
#include "gui/journal/journal_reports.h"
#include "gui/journal/journal_verification.h"
#include "gui/journal/printing.h"
#include "journal/csv_export.h"
#include "journal/period_report.h"
#include "panel/windows1252.h"
#include "words/money_text.h"

namespace tillview {
namespace {

using journal::LocalDate;
using Kind = JournalWorker::Kind;

// The refresh timer ticks once a second; a tick asks for nothing while a day read is still
// pending.
constexpr int kRefreshMilliseconds = 1000;
// Passed to `Search` as its limit, so a common word brings at most 500 lines.
constexpr std::size_t kMostSearchHits = 500;
// Data kept on column 0 of each row, whatever headings the row has: the receipt's number, the
// line's moment in UTC milliseconds, and the till's name. Together the till and number make the
// `ReceiptKey` that rows are matched by.
constexpr int kNumberRole = Qt::UserRole;
constexpr int kMomentRole = Qt::UserRole + 1;
constexpr int kTillRole = Qt::UserRole + 2;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QString Clock(journal::UtcMillis moment) {
  return Text(journal::FormatLocalClock(moment));
}

// A sale never paid has not ended: it says so where the time it ended would be.
QString Ended(const journal::ReceiptRow& receipt) {
  // Only a sale neither paid nor a demonstration counts as open; an unpaid demonstration still
  // shows its end time.
  const bool open = !receipt.paid && !receipt.demonstration;
  return open ? JournalWindow::tr("open") : Clock(receipt.endedAt);
}

QString Number(std::int64_t number) {
  return QString::number(number);
}

// "receipt-front desk-12-copy.pdf": a till's name may hold a "/", which a file's name may not.
std::string ReceiptCopyFileName(const journal::ReceiptRow& receipt) {
  // For example, till "front/desk" and receipt 12 give "receipt-front-desk-12-copy.pdf"; with no
  // till name it is "receipt-12-copy.pdf".
  std::string till = receipt.till;
  std::replace(till.begin(), till.end(), '/', '-');
  return "receipt-" + (till.empty() ? "" : till + "-") + std::to_string(receipt.number) +
         "-copy.pdf";
}

// Heads a table with `headings`, and the till's before them when the journal holds several tills.
// A table has as many columns as headings: one read of a single till drops the till's.
void SetHeadings(QTreeWidget* table, bool severalTills, QStringList headings) {
  // For example, five headings become six with "Till" first, so every later column's index moves
  // up by one, which `firstFigure` and the search's stretch column allow for.
  if (severalTills) {
    headings.prepend(JournalWindow::tr("Till"));
  }
  table->setColumnCount(static_cast<int>(headings.size()));
  table->setHeaderLabels(headings);
}

// A row's texts, with the till's first when the journal holds several tills.
QStringList RowTexts(bool severalTills, const std::string& till, QStringList texts) {
  // Called with the same `severalTills` as `SetHeadings`, so each text lands under its heading.
  if (severalTills) {
    texts.prepend(Text(till));
  }
  return texts;
}

}  // namespace

// The opener opens the file on demand, and files exported or saved default to the journal's own
// folder.
JournalWindow::JournalWindow(std::filesystem::path journalFile, QWidget* parent)
    : JournalWindow([journalFile] { return server::OpenJournalFile(journalFile); },
                    journalFile.parent_path(), parent) {}

// `shop_` is read from the member `exportFolder_`, which already holds the moved-in folder; the
// parameter has been moved from by then.
JournalWindow::JournalWindow(Opener open, std::filesystem::path exportFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      exportFolder_(std::move(exportFolder)),
      shop_(ReadShopMoney(exportFolder_)),
      day_(journal::LocalDateOf(journal::NowUtcMillis())),
      worker_(std::make_unique<JournalWorker>(std::move(open), *this)) {
  setObjectName(QStringLiteral("Journal"));
  setWindowTitle(tr("Tillview journal"));
  resize(900, 560);
  FitToScreen(*this);
  // Escape closes the window, as it closes a dialog.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);

  tabs_ = new QTabWidget(this);
  tabs_->addTab(BuildReceiptsTab(), tr("Receipts"));
  tabs_->addTab(BuildSummaryTab(), tr("Day summary"));
  tabs_->addTab(BuildSearchTab(), tr("Search"));
  // Reports get a till only when the journal holds several, and nothing otherwise. Their answers'
  // facts are folded into the window, and their messages go to the foot.
  reports_ = new JournalReports(
      *worker_, Text(exportFolder_.string()), shop_,
      [this] { return SeveralTills() ? std::optional(till_.toStdString()) : std::nullopt; },
      [this](const JournalFacts& facts) {
        TakeFacts(facts);
        ShowFoot();
      },
      [this](const QString& words) { Tell(words); });
  tabs_->addTab(reports_, tr("Reports"));
  // The report is read when its tab is opened, and again on each change of its period.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (tabs_->widget(index) == reports_) {
      reports_->Read();
    }
  });
  tabs_->addTab(BuildExportTab(), tr("Export"));
  // The till is read through a function, so each verification uses the till chosen at that moment;
  // an empty `till_` stands for every till.
  tabs_->addTab(new JournalVerification(
                    *worker_, Text(exportFolder_.string()), [this] { return till_.toStdString(); },
                    [this](const JournalFacts& facts) {
                      TakeFacts(facts);
                      ShowFoot();
                    }),
                tr("Verify"));
  foot_ = new QLabel(this);
  foot_->setObjectName(QStringLiteral("JournalStatus"));
  foot_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildDayBar());
  layout->addWidget(tabs_, 1);
  layout->addWidget(foot_);

  // Nothing is read while the window is hidden, so a closed journal window does not keep asking.
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setInterval(kRefreshMilliseconds);
  connect(refreshTimer_, &QTimer::timeout, this, [this] {
    if (isVisible()) {
      RefreshIfChanged();
    }
  });
  refreshTimer_->start();
}

// The reading thread is told to stop, and the read under way interrupted, before any widget goes.
JournalWindow::~JournalWindow() {
  // This runs in the destructor's body, before the `QWidget` base deletes the child widgets that
  // pending callbacks would touch.
  worker_.reset();
}

QWidget* JournalWindow::BuildDayBar() {
  auto* bar = new QWidget();
  auto* earlier = new QPushButton(tr("◀ Earlier"));
  earlier->setObjectName(QStringLiteral("EarlierDay"));
  earlier->setToolTip(tr("The day before with lines in the journal"));
  auto* later = new QPushButton(tr("Later ▶"));
  later->setObjectName(QStringLiteral("LaterDay"));
  later->setToolTip(tr("The day after with lines in the journal"));
  auto* today = new QPushButton(tr("Today"));
  // Starts at `day_`, which the constructor set to today.
  dayEdit_ = MakeDateEdit(QStringLiteral("Day"));
  dayEdit_->setDate(ToQDate(day_));
  // Shown for a journal server, which holds the lines of several tills.
  tillBox_ = new QWidget();
  auto* tillLabel = new QLabel(tr("Till:"));
  tillChoice_ = new QComboBox();
  tillChoice_->setObjectName(QStringLiteral("Till"));
  tillChoice_->setToolTip(tr("The tills whose lines the journal server holds"));
  tillChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  tillLabel->setBuddy(tillChoice_);
  // An index of -1 comes when the list is emptied. `ShowTills` blocks signals while it rebuilds
  // the list, so only the user's choice gets here.
  connect(tillChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) {
      ChooseTill(tillChoice_->itemData(index).toString());
    }
  });
  auto* tillLayout = new QHBoxLayout(tillBox_);
  tillLayout->setContentsMargins(16, 0, 0, 0);
  tillLayout->addWidget(tillLabel);
  tillLayout->addWidget(tillChoice_);

  connect(earlier, &QPushButton::clicked, this, [this] { StepDay(false); });
  connect(later, &QPushButton::clicked, this, [this] { StepDay(true); });
  connect(today, &QPushButton::clicked, this,
          [this] { ShowDay(journal::LocalDateOf(journal::NowUtcMillis())); });
  // The check stops a loop: `ShowDay` sets this edit itself, which emits `dateChanged` again for
  // the same day.
  connect(dayEdit_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    if (FromQDate(date) != day_) {
      ShowDay(FromQDate(date));
    }
  });

  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(tr("Day:")));
  layout->addWidget(earlier);
  layout->addWidget(dayEdit_);
  layout->addWidget(later);
  layout->addWidget(today);
  layout->addWidget(tillBox_);
  layout->addStretch(1);
  // Hidden until `ShowTills` finds that the journal holds several tills.
  tillBox_->hide();
  return bar;
}

QWidget* JournalWindow::BuildReceiptsTab() {
  receipts_ = MakeTable(QStringLiteral("Receipts"), {tr("Receipt"), tr("Begun"), tr("Ended"),
                                                     tr("Total"), tr("Tendered"), tr("Change")});
  receiptLines_ = new QPlainTextEdit();
  receiptLines_->setObjectName(QStringLiteral("ReceiptLines"));
  receiptLines_->setReadOnly(true);
  receiptLines_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The receipt window's face: the register's printer, with its fixed columns.
  receiptLines_->setFont(PanelFont(kFaceCourierNew, 9.75, true));
  // Choosing a row asks for its lines. `ShowReceipts` blocks this signal while it rebuilds the
  // rows and then asks once itself.
  connect(receipts_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/) {
            ShowReceiptLines(current);
          });
  receiptsPlace_ = MakePlace(receipts_, QStringLiteral("Receipts"));
  // A receipt printed again, or kept as PDF: marked as a copy.
  auto* print = new QPushButton(tr("Print copy…"));
  print->setObjectName(QStringLiteral("PrintReceipt"));
  auto* savePdf = new QPushButton(tr("Save copy as PDF…"));
  savePdf->setObjectName(QStringLiteral("SaveReceiptPdf"));
  connect(print, &QPushButton::clicked, this, [this] { PrintReceipt(); });
  connect(savePdf, &QPushButton::clicked, this, [this] { SaveReceiptAsPdf(); });
  auto* copyButtons = new QHBoxLayout();
  copyButtons->addStretch(1);
  copyButtons->addWidget(print);
  copyButtons->addWidget(savePdf);
  auto* receiptSide = new QWidget();
  auto* receiptLayout = new QVBoxLayout(receiptSide);
  receiptLayout->setContentsMargins(0, 0, 0, 0);
  receiptLayout->addWidget(receiptLines_, 1);
  receiptLayout->addLayout(copyButtons);
  // The receipts list takes three parts of the width, the chosen receipt's lines two.
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(receiptsPlace_);
  split->addWidget(receiptSide);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  return split;
}

QWidget* JournalWindow::BuildSearchTab() {
  auto* tab = new QWidget();
  searchField_ = new QLineEdit();
  searchField_->setObjectName(QStringLiteral("SearchText"));
  searchField_->setPlaceholderText(tr("Text of a line, or an amount such as 1.500"));
  auto* find = new QPushButton(tr("Find"));
  searchHits_ = MakeTable(QStringLiteral("SearchHits"),
                          {tr("Day"), tr("Time"), tr("Receipt"), tr("Line"), tr("Amount")});
  searchHits_->setToolTip(tr("Open a line to see its receipt"));
  // Column 3 is "Line" only while there is no till column; `ShowHits` sets the modes again for
  // each answer.
  searchHits_->header()->setSectionResizeMode(3, QHeaderView::Stretch);
  searchHits_->setFont(PanelFont(kFaceCourierNew, 9.75, false));
  connect(find, &QPushButton::clicked, this, [this] { RunSearch(); });
  connect(searchField_, &QLineEdit::returnPressed, this, [this] { RunSearch(); });
  connect(searchHits_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* hit, int /*column*/) { GoToHit(hit); });

  auto* row = new QHBoxLayout();
  row->addWidget(searchField_, 1);
  row->addWidget(find);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(row);
  searchPlace_ = MakePlace(searchHits_, QStringLiteral("Search"));
  layout->addWidget(searchPlace_, 1);
  return tab;
}

QWidget* JournalWindow::BuildSummaryTab() {
  auto* tab = new QWidget();
  dayTotals_ = new QLabel();
  dayTotals_->setObjectName(QStringLiteral("DayTotals"));
  departmentChart_ = new QChartView();
  departmentChart_->setObjectName(QStringLiteral("DepartmentChart"));
  departmentChart_->setRenderHint(QPainter::Antialiasing);
  hourChart_ = new QChartView();
  hourChart_->setObjectName(QStringLiteral("HourChart"));
  hourChart_->setRenderHint(QPainter::Antialiasing);
  // Each chart has a list beside it, filled by `ShowDepartmentTotals` and `ShowHourTotals` with
  // the same figures.
  departmentValues_ = MakeChartValues(QStringLiteral("DepartmentValues"));
  hourValues_ = MakeChartValues(QStringLiteral("HourValues"));
  auto* charts = new QHBoxLayout();
  charts->addWidget(departmentChart_, 3);
  charts->addWidget(departmentValues_, 1);
  charts->addWidget(hourChart_, 3);
  charts->addWidget(hourValues_, 1);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(dayTotals_);
  layout->addLayout(charts, 1);
  return tab;
}

// Both dates start at the day shown when the window opens; later changes of the day leave them as
// they are.
QWidget* JournalWindow::BuildExportTab() {
  auto* tab = new QWidget();
  exportFrom_ = MakeDateEdit(QStringLiteral("ExportFrom"));
  exportTo_ = MakeDateEdit(QStringLiteral("ExportTo"));
  exportFrom_->setDate(ToQDate(day_));
  exportTo_->setDate(ToQDate(day_));
  auto* choose = new QPushButton(tr("Export to a file..."));
  connect(choose, &QPushButton::clicked, this, [this] { ChooseExportFile(); });
  auto* explanation = new QLabel(tr(
      "Every print line of the days chosen, both included, as CSV (UTF-8, one line a row, with a "
      "header row): its number in the journal, local time, receipt, type letter, text, the "
      "amount the mirror took and what it did with it, department and sale total."));
  explanation->setWordWrap(true);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(tr("From")));
  row->addWidget(exportFrom_);
  row->addWidget(new QLabel(tr("to")));
  row->addWidget(exportTo_);
  row->addWidget(choose);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(row);
  layout->addWidget(explanation);
  layout->addStretch(1);
  return tab;
}

// What the journal said of itself with an answer: a journal opened afresh brings its note and
// its tills, one that failed a read is left until there is news of it.
void JournalWindow::TakeFacts(const JournalFacts& facts) {
  // Taken from every answer, so the timer's check follows the latest read.
  readable_ = facts.readable;
  if (facts.opened) {
    note_ = Text(facts.note);
    problem_ = Text(facts.problem);
    // The till list is rebuilt only from a journal opened afresh that either could be read or
    // failed.
    if (facts.readable || facts.failed) {
      ShowTills(facts.tills, facts.till);
    }
  }
  if (facts.failed) {
    problem_ = Text(facts.problem);
    // With -1 the next refresh reads the day in full, because no change mark is known to match.
    readSequence_ = -1;
    // A server that stopped answering is not asked again every second: only when the journal's
    // or the server's state changes, or the user asks for something.
    waitForNews_ = true;
  }
}

// Rebuilt quietly, so filling the list does not call `ChooseTill` and start another read.
void JournalWindow::ShowTills(const std::vector<std::string>& tills, const std::string& till) {
  tills_.clear();
  for (const std::string& name : tills) {
    tills_.append(Text(name));
  }
  till_ = Text(till);
  const QSignalBlocker quiet(tillChoice_);
  tillChoice_->clear();
  // The first entry carries an empty till, which stands for all tills.
  tillChoice_->addItem(tr("All tills"), QString());
  for (const QString& name : tills_) {
    tillChoice_->addItem(name, name);
  }
  // `findData` gives -1 when the till is not listed, and `std::max` then picks index 0, "All
  // tills".
  tillChoice_->setCurrentIndex(std::max(0, tillChoice_->findData(till_)));
  tillBox_->setVisible(SeveralTills());
}

// No journal could be opened, or it failed: said where the receipts would be and at the foot.
void JournalWindow::ShowUnread(const JournalFacts& facts) {
  // The facts are taken first, so the foot shows this answer's note and problem.
  TakeFacts(facts);
  ShowWordsIn(receiptsPlace_, CouldNotRead(facts));
  ShowFoot();
}

// Called from the list or from code. The blocker keeps setting the list's index from calling this
// again. The day, and the report if its tab is open, are then read for the new till.
void JournalWindow::ChooseTill(const QString& till) {
  till_ = till;
  const int index = tillChoice_->findData(till);
  if (index >= 0 && index != tillChoice_->currentIndex()) {
    const QSignalBlocker quiet(tillChoice_);
    tillChoice_->setCurrentIndex(index);
  }
  ReadDay();
  if (tabs_->currentWidget() == reports_) {
    reports_->Read();
  }
}

void JournalWindow::ShowDay(LocalDate day) {
  day_ = day;
  if (FromQDate(dayEdit_->date()) != day) {
    dayEdit_->setDate(ToQDate(day));
  }
  ReadDay();
}

// `find` runs against the journal off the window's thread. A readable answer shows the day found,
// or keeps `day_` when none was found, for example when there is no earlier day with lines. An
// unreadable one leaves `day_` and shows why.
void JournalWindow::AskForDay(
    std::function<std::optional<LocalDate>(journal::JournalSource&)> find) {
  worker_->Ask<std::optional<LocalDate>>(
      Kind::kDay, till_.toStdString(), std::move(find),
      [this](const std::optional<LocalDate>& day, const JournalFacts& facts) {
        if (facts.readable) {
          TakeFacts(facts);
          ShowDay(day.value_or(day_));
        } else {
          ShowUnread(facts);
        }
      });
}

void JournalWindow::ShowLatestDay() {
  // `day_` is set before asking, so if the journal cannot be read the window still stands on
  // today.
  const LocalDate today = journal::LocalDateOf(journal::NowUtcMillis());
  day_ = today;
  // For example, with no receipts today and a last day with lines three days ago, that day is
  // shown; an empty journal, with no last day, shows today.
  AskForDay([today](journal::JournalSource& journal) -> std::optional<LocalDate> {
    if (!journal.ReceiptsOf(today).empty()) {
      return today;
    }
    const std::optional<LocalDate> last = journal.LastDay();
    return last ? last : today;
  });
}

void JournalWindow::ShowReports() {
  tabs_->setCurrentWidget(reports_);
}

void JournalWindow::StepDay(bool forward) {
  // Copied, so the function run on the reading thread never reads the member.
  const LocalDate day = day_;
  AskForDay([day, forward](journal::JournalSource& journal) {
    return forward ? journal.DayWithLinesAfter(day) : journal.DayWithLinesBefore(day);
  });
}

// Carried from the reading thread to `ShowDayRead`.
struct JournalWindow::DayRead {
  std::int64_t mark = -1;  // the journal's change mark before the day was read
  bool refresh = false;    // read because the journal may have new rows
  bool unchanged = false;  // a refresh that found no new rows: nothing more was read
  std::vector<journal::ReceiptRow> receipts;
  journal::DaySummary summary;
};

// A refresh passes the last change mark it saw; any other read passes -1 and so always reads in
// full. Only a read that is not a refresh puts up the reading words, so the rows stay shown while
// the timer checks.
void JournalWindow::ReadDay(bool refresh) {
  const LocalDate day = day_;
  const std::int64_t known = refresh ? readSequence_ : -1;
  if (!refresh) {
    ShowWordsIn(receiptsPlace_, ReadingWords());
    dayTotals_->setText(
        QStringLiteral("%1: %2").arg(Text(journal::FormatLocalDate(day)), ReadingWords()));
  }
  worker_->Ask<DayRead>(
      Kind::kDay, till_.toStdString(),
      [day, known, refresh](journal::JournalSource& journal) {
        DayRead read;
        read.refresh = refresh;
        // Taken first: rows that come while the day is read are read by the next refresh.
        read.mark = journal.ChangeMark();
        // For example, with `readSequence_` at 42 and a mark of 42, nothing more is read; a mark
        // of 43 reads the receipts and the summary again.
        read.unchanged = known >= 0 && read.mark == known;
        if (!read.unchanged) {
          read.receipts = journal.ReceiptsOf(day);
          read.summary = journal::SummaryOfDay(journal, day);
        }
        return read;
      },
      [this](const DayRead& read, const JournalFacts& facts) { ShowDayRead(read, facts); });
}

// An unchanged refresh of a readable journal only updates the foot, leaving rows, lines and charts
// as they are.
void JournalWindow::ShowDayRead(const DayRead& read, const JournalFacts& facts) {
  TakeFacts(facts);
  if (read.unchanged && facts.readable) {
    ShowFoot();
    return;
  }
  // Kept only from a readable answer; -1 makes the next refresh read in full.
  readSequence_ = facts.readable ? read.mark : -1;
  // New rows change the report shown too: it is read again, its figures shown until the new ones
  // come.
  if (read.refresh && tabs_->currentWidget() == reports_) {
    reports_->Read(true);
  }
  ShowReceipts(read.receipts);
  ShowSummary(read.summary);
  if (facts.readable) {
    ShowRowsIn(receiptsPlace_);
  } else {
    ShowWordsIn(receiptsPlace_, CouldNotRead(facts));
  }
  ShowFoot();
}

// The receipt chosen stays chosen (or a search hit's is chosen); else the latest, as the register
// printed it last.
void JournalWindow::ShowReceipts(const std::vector<journal::ReceiptRow>& receipts) {
  const QTreeWidgetItem* chosen = receipts_->currentItem();
  // A receipt asked for by a search hit wins over the row chosen now. With neither, an empty key
  // is used, and the last row is chosen below.
  const ReceiptKey choice = receiptToChoose_.value_or(
      chosen != nullptr ? ReceiptKey{chosen->data(0, kTillRole).toString(),
                                     chosen->data(0, kNumberRole).toLongLong()}
                        : ReceiptKey{});
  // Cleared at once, so a hit chooses its receipt only once and later refreshes keep the user's
  // choice.
  receiptToChoose_.reset();
  // Quiet while the rows are made again: the lines are read once, for the receipt chosen last.
  const QSignalBlocker quiet(receipts_);
  receipts_->clear();
  receiptRows_ = receipts;
  SetHeadings(receipts_, SeveralTills(),
              {tr("Receipt"), tr("Begun"), tr("Ended"), tr("Total"), tr("Tendered"), tr("Change")});
  // The three amounts Total, Tendered and Change start at column 3, or at 4 once the till column
  // comes first.
  const int firstFigure = SeveralTills() ? 4 : 3;
  QTreeWidgetItem* again = nullptr;
  for (const journal::ReceiptRow& receipt : receipts) {
    auto* row = new QTreeWidgetItem(
        receipts_,
        RowTexts(SeveralTills(), receipt.till,
                 {Number(receipt.number), Clock(receipt.startedAt), Ended(receipt),
                  Amount(receipt.total), Amount(receipt.tendered), Amount(receipt.change)}));
    row->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(receipt.number));
    row->setData(0, kTillRole, Text(receipt.till));
    for (int column = firstFigure; column < firstFigure + 3; ++column) {
      row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (ReceiptKey{Text(receipt.till), receipt.number} == choice) {
      again = row;
    }
  }
  const int count = receipts_->topLevelItemCount();
  // For example, three rows with none matching the choice chooses the third, the latest. No rows
  // leaves nothing chosen, which clears the lines.
  receipts_->setCurrentItem(again != nullptr ? again
                            : count > 0      ? receipts_->topLevelItem(count - 1)
                                             : nullptr);
  // Called here because the blocker keeps `currentItemChanged` quiet; this is the one read of
  // lines for this set of rows.
  ShowReceiptLines(receipts_->currentItem());
}

QString JournalWindow::Amount(std::int64_t amount) const {
  // Worded in the shop's money, as read from the export folder when the window opened.
  return Text(MoneyText(amount, shop_.money));
}

void JournalWindow::ShowSummary(const journal::DaySummary& summary) {
  dayTotals_->setText(tr("%1: %2 receipts, total %3")
                          .arg(Text(journal::FormatLocalDate(day_)))
                          .arg(summary.receipts)
                          .arg(Amount(summary.total)));
  ShowDepartmentTotals({*departmentChart_, *departmentValues_, shop_.money}, summary);
  ShowHourTotals({*hourChart_, *hourValues_, shop_.money}, summary);
}

void JournalWindow::ShowReceiptLines(const QTreeWidgetItem* receipt) {
  // With no receipt chosen, `linesOf_` and `linesShown_` are emptied, so `ReceiptShown` gives
  // nothing and print and save refuse.
  if (receipt == nullptr) {
    linesOf_.reset();
    linesShown_.clear();
    receiptLines_->setPlainText(QString());
    return;
  }
  const ReceiptKey key{receipt->data(0, kTillRole).toString(),
                       receipt->data(0, kNumberRole).toLongLong()};
  // The same receipt read again (its lines grow while it is rung up) keeps its lines shown.
  if (linesOf_ != key) {
    linesOf_ = key;
    linesShown_.clear();
    receiptLines_->setPlainText(ReadingWords());
  }
  worker_->Ask<std::vector<journal::LineRow>>(
      Kind::kLines, till_.toStdString(),
      [till = key.till.toStdString(), number = key.number](journal::JournalSource& journal) {
        return journal.LinesOf(till, number);
      },
      [this, key](const std::vector<journal::LineRow>& lines, const JournalFacts& facts) {
        TakeFacts(facts);
        // An answer for a receipt no longer chosen is dropped, so a slow read cannot overwrite a
        // newer receipt's lines.
        if (linesOf_ != key) {
          return;  // the receipts were made again without it meanwhile
        }
        QStringList texts;
        for (const journal::LineRow& line : lines) {
          texts.append(PanelText(line.text));
        }
        // Lines are kept only from a readable answer; otherwise `linesShown_` is empty and no copy
        // can be printed or saved.
        linesShown_ = facts.readable ? lines : std::vector<journal::LineRow>();
        receiptLines_->setPlainText(facts.readable ? texts.join(QChar('\n')) : CouldNotRead(facts));
        ShowFoot();
      });
}

// Gives a receipt only when its lines have been read and it is still among the rows shown. A
// receipt with no lines gives nothing, so no copy is made of it.
std::optional<journal::ReceiptRow> JournalWindow::ReceiptShown() const {
  if (!linesOf_ || linesShown_.empty()) {
    return std::nullopt;
  }
  for (const journal::ReceiptRow& receipt : receiptRows_) {
    if (ReceiptKey{Text(receipt.till), receipt.number} == *linesOf_) {
      return receipt;
    }
  }
  return std::nullopt;
}

void JournalWindow::PrintReceipt() {
  // The document's function captures copies of the receipt and its lines, so the copy matches what
  // was shown when asked, even if the rows change meanwhile.
  if (const std::optional<journal::ReceiptRow> receipt = ReceiptShown()) {
    OfferToPrint(
        *this, tr("Print a copy of receipt %1").arg(receipt->number),
        Text(ReceiptCopyFileName(*receipt)), exportFolder_,
        [receipt = *receipt, lines = linesShown_] { return ReceiptCopyDocument(receipt, lines); },
        [this](const QString& words) { Tell(words); });
  } else {
    Tell(tr("Choose a receipt to print a copy of."));
  }
}

void JournalWindow::SaveReceiptAsPdf() {
  const std::optional<journal::ReceiptRow> receipt = ReceiptShown();
  if (!receipt) {
    Tell(tr("Choose a receipt to save a copy of."));
    return;
  }
  // Like printing, but the PDF's name is put in the documents folder.
  OfferToSaveAsPdf(
      *this, InDocumentsFolder(Text(ReceiptCopyFileName(*receipt))), exportFolder_,
      [receipt = *receipt, lines = linesShown_] { return ReceiptCopyDocument(receipt, lines); },
      [this](const QString& words) { Tell(words); });
}

void JournalWindow::Tell(const QString& words) {
  // Stays at the foot until another message, or an answer's failure or fresh opening, replaces it.
  problem_ = words;
  ShowFoot();
}

void JournalWindow::RunSearch() {
  // Trimmed, then passed through `Utf8To1252` before the search. An empty field is searched as it
  // stands.
  const std::string typed = Utf8To1252(searchField_->text().trimmed().toStdString());
  ShowWordsIn(searchPlace_, ReadingWords());
  worker_->Ask<std::vector<journal::LineRow>>(
      Kind::kSearch, till_.toStdString(),
      [typed](journal::JournalSource& journal) { return journal.Search(typed, kMostSearchHits); },
      [this](const std::vector<journal::LineRow>& hits, const JournalFacts& facts) {
        TakeFacts(facts);
        ShowHits(hits, facts);
        ShowFoot();
      });
}

// The headings are set again for each answer, because the till column comes and goes with the
// number of tills.
void JournalWindow::ShowHits(const std::vector<journal::LineRow>& hits, const JournalFacts& facts) {
  searchHits_->clear();
  if (!facts.readable) {
    ShowWordsIn(searchPlace_, CouldNotRead(facts));
    return;
  }
  SetHeadings(searchHits_, SeveralTills(),
              {tr("Day"), tr("Time"), tr("Receipt"), tr("Line"), tr("Amount")});
  // The line's text takes the room left, wherever its column stands.
  for (int column = 0; column < searchHits_->columnCount(); ++column) {
    // For example, with several tills the till column comes first, so "Line" moves from column 3
    // to 4 and stretches there.
    searchHits_->header()->setSectionResizeMode(column, column == (SeveralTills() ? 4 : 3)
                                                            ? QHeaderView::Stretch
                                                            : QHeaderView::ResizeToContents);
  }
  for (const journal::LineRow& line : hits) {
    const LocalDate day = journal::LocalDateOf(line.at);
    auto* hit = new QTreeWidgetItem(
        searchHits_,
        RowTexts(SeveralTills(), line.till,
                 {Text(journal::FormatLocalDate(day)), Clock(line.at),
                  line.receipt ? Number(*line.receipt) : QString(), PanelText(line.text),
                  line.use != AmountUse::kNone ? Amount(line.amount) : QString()}));
    // A line outside any receipt stores 0 as its number.
    hit->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(line.receipt.value_or(0)));
    hit->setData(0, kMomentRole, QVariant::fromValue<qlonglong>(line.at));
    hit->setData(0, kTillRole, Text(line.till));
  }
  ShowRowsIn(searchPlace_);
}

// The key is set before the day is read, so `ShowReceipts` chooses the hit's receipt when that
// day's rows come. Index 0 is the Receipts tab.
void JournalWindow::GoToHit(QTreeWidgetItem* hit) {
  receiptToChoose_ =
      ReceiptKey{hit->data(0, kTillRole).toString(), hit->data(0, kNumberRole).toLongLong()};
  ShowDay(journal::LocalDateOf(hit->data(0, kMomentRole).toLongLong()));
  tabs_->setCurrentIndex(0);
}

void JournalWindow::ChooseExportFile() {
  const QString from = exportFrom_->date().toString(Qt::ISODate);
  const QString to = exportTo_->date().toString(Qt::ISODate);
  // Named "journal-FROM.csv" for one day, else "journal-FROM-to-TO.csv", with ISO dates.
  const QString suggested =
      InDocumentsFolder(from == to ? QStringLiteral("journal-%1.csv").arg(from)
                                   : QStringLiteral("journal-%1-to-%2.csv").arg(from, to));
  // Not modal: the register's lines go on arriving while the dialog is open.
  auto* dialog = new QFileDialog(this, tr("Export the journal"), suggested,
                                 tr("CSV files (*.csv);;All files (*)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // Deleted when closed; choosing a file calls `ExportTo`, and cancelling does nothing.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { ExportTo(file); });
  dialog->open();
}

namespace {

// How an export from the window went.
struct Exported {
  // `written`: the stream was still good after writing and flushing. `read`: `ExportLinesCsv`
  // reported the whole range read.
  bool begun = false;  // the journal was open and the file was tried
  bool written = false;
  bool read = false;
};

// `begun` is set only inside the read, so an answer without it is worded with the journal's
// problem. A file that could not be written is reported before an incomplete read.
QString ExportWords(const QString& file, const Exported& done, const JournalFacts& facts) {
  if (!done.begun) {
    return JournalWindow::tr("Could not export to %1: %2").arg(file, Text(facts.problem));
  }
  return !done.written ? JournalWindow::tr("Could not write %1.").arg(file)
         : done.read   ? JournalWindow::tr("Exported to %1.").arg(file)
                       : JournalWindow::tr("Could not read the whole journal for %1: %2")
                           .arg(file, Text(facts.problem));
}

}  // namespace

void JournalWindow::ExportTo(const QString& file) {
  // A refusal from `WhyNotWriteOver` stops the export before anything is read or written.
  if (const std::string refusal = WhyNotWriteOver(file.toStdString(), exportFolder_);
      !refusal.empty()) {
    Tell(tr("Could not export to %1: %2").arg(file, Text(refusal)));
    return;
  }
  const LocalDate from = FromQDate(exportFrom_->date());
  const LocalDate to = FromQDate(exportTo_->date());
  // Shown at the foot until the answer replaces it.
  problem_ = tr("Exporting to %1…").arg(file);
  ShowFoot();
  worker_->Ask<Exported>(
      Kind::kExport, till_.toStdString(),
      [from, to, path = file.toStdString()](journal::JournalSource& journal) {
        // Only `begun` is set here; `written` and `read` stay false until shown otherwise.
        Exported done{true};
        // Opened in binary, so the CSV's line ends are written exactly as `ExportLinesCsv` gives
        // them; `trunc` empties any file that was there.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out) {
          done.read = journal::ExportLinesCsv(journal, from, to, out);
          out.flush();
        }
        // False when the file could not be opened, or when any write or the flush failed.
        done.written = static_cast<bool>(out);
        return done;
      },
      [this, file](const Exported& done, const JournalFacts& facts) {
        TakeFacts(facts);
        problem_ = ExportWords(file, done, facts);
        ShowFoot();
      });
}

// Called with news from outside the window. It clears `waitForNews_`, so a journal that failed is
// tried again.
void JournalWindow::SetJournalStatus(const QString& words) {
  journalStatus_ = words;
  waitForNews_ = false;
  // A journal that was moved aside leaves this connection on the old file, and a server that came
  // back or went away changes which journal can be read: open it again.
  worker_->Forget();
  // A full read, not a refresh, since the reopened journal's change mark need not match the old
  // one.
  ReadDay();
  ShowFoot();
}

void JournalWindow::RefreshIfChanged() {
  // Skipped while a day read is still pending, so slow reads do not pile up. Also skipped while
  // the journal is unreadable and waiting for news.
  if (worker_->Pending(Kind::kDay) || (!readable_ && waitForNews_)) {
    return;
  }
  ReadDay(true);
}

void JournalWindow::ShowFoot() {
  QStringList said;
  // The journal's status, its note and the last problem, in that order, one to a line; empty ones
  // are left out.
  for (const QString& words : {journalStatus_, note_, problem_}) {
    if (!words.isEmpty()) {
      said.append(words);
    }
  }
  foot_->setText(said.join(QChar('\n')));
  // Hidden when there is nothing to say, so it takes no room.
  foot_->setVisible(!said.isEmpty());
}

}  // namespace tillview

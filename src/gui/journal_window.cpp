/*
 * Shows a journal in a window of four tabs (receipts of a day with their lines, the day's summary
 * charts, a text search and a CSV export) under a bar for the day and the till, with a foot for
 * status, note and problem. All reading goes through one reader made lazily by OpenReader from the
 * opener; when a read leaves a problem, ForgetReader drops it so the next request opens the
 * journal afresh. A one-second timer rereads the day while visible when the journal's change mark
 * moves. With several tills, every table gets a leading Till column.
 */
#include "gui/journal_window.h"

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
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fstream>

#include "gui/fonts.h"
#include "gui/journal_charts.h"
#include "gui/panel_values.h"
#include "journal/csv_export.h"
#include "panel/windows1252.h"

namespace tillview {
namespace {

using journal::LocalDate;

// How often the timer checks the journal's change mark.
constexpr int kRefreshMilliseconds = 1000;
// Search asks the reader for at most this many lines.
constexpr std::size_t kMostSearchHits = 500;
// Roles on column 0 of each receipt and hit row: the receipt number, the line's moment and the
// till, which ReadDay, ShowReceiptLines and GoToHit read back to find the row's receipt.
constexpr int kNumberRole = Qt::UserRole;
constexpr int kMomentRole = Qt::UserRole + 1;
constexpr int kTillRole = Qt::UserRole + 2;

QDate ToQDate(LocalDate day) {
  return {day.year, day.month, day.day};
}

LocalDate FromQDate(const QDate& date) {
  return {date.year(), date.month(), date.day()};
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QString Clock(journal::UtcMillis moment) {
  return Text(journal::FormatLocalClock(moment));
}

// The amount as the journal's bare integer, with no formatting.
QString Amount(std::int64_t amount) {
  return QString::number(amount);
}

// A flat list whose columns size to their contents; callers stretch a column themselves where they
// want one.
QTreeWidget* MakeTable(const QString& name, const QStringList& headings) {
  auto* table = new QTreeWidget();
  table->setObjectName(name);
  table->setHeaderLabels(headings);
  table->setRootIsDecorated(false);
  table->setUniformRowHeights(true);
  table->setAllColumnsShowFocus(true);
  table->header()->setStretchLastSection(false);
  table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

// Heads a table with `headings`, and the till's before them when the journal holds several tills.
// A table has as many columns as headings: one read of a single till drops the till's.
void SetHeadings(QTreeWidget* table, bool severalTills, QStringList headings) {
  if (severalTills) {
    headings.prepend(QStringLiteral("Till"));
  }
  table->setColumnCount(static_cast<int>(headings.size()));
  table->setHeaderLabels(headings);
}

// A row's texts, with the till's first when the journal holds several tills.
QStringList RowTexts(bool severalTills, const std::string& till, QStringList texts) {
  if (severalTills) {
    texts.prepend(Text(till));
  }
  return texts;
}

QDateEdit* MakeDateEdit(const QString& name) {
  auto* edit = new QDateEdit();
  edit->setObjectName(name);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return edit;
}

}  // namespace

// The opener opens the journal file anew on every call, and exports are offered beside the journal
// file.
JournalWindow::JournalWindow(std::filesystem::path journalFile, QWidget* parent)
    : JournalWindow([journalFile] { return server::OpenJournalFile(journalFile); },
                    journalFile.parent_path(), parent) {}

JournalWindow::JournalWindow(Opener open, std::filesystem::path exportFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      open_(std::move(open)),
      exportFolder_(std::move(exportFolder)),
      day_(journal::LocalDateOf(journal::NowUtcMillis())) {
  setObjectName(QStringLiteral("Journal"));
  setWindowTitle(QStringLiteral("Tillview journal"));
  resize(900, 560);

  // The receipts tab must stay first: GoToHit returns to index 0.
  tabs_ = new QTabWidget(this);
  tabs_->addTab(BuildReceiptsTab(), QStringLiteral("Receipts"));
  tabs_->addTab(BuildSummaryTab(), QStringLiteral("Day summary"));
  tabs_->addTab(BuildSearchTab(), QStringLiteral("Search"));
  tabs_->addTab(BuildExportTab(), QStringLiteral("Export"));
  foot_ = new QLabel(this);
  foot_->setObjectName(QStringLiteral("JournalStatus"));
  foot_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildDayBar());
  layout->addWidget(tabs_, 1);
  layout->addWidget(foot_);

  refreshTimer_ = new QTimer(this);
  refreshTimer_->setInterval(kRefreshMilliseconds);
  connect(refreshTimer_, &QTimer::timeout, this, [this] {
    // A hidden window reads nothing, however the journal changes.
    if (isVisible()) {
      RefreshIfChanged();
    }
  });
  refreshTimer_->start();
}

QWidget* JournalWindow::BuildDayBar() {
  auto* bar = new QWidget();
  auto* earlier = new QPushButton(QStringLiteral("\u25C0 Earlier"));
  earlier->setObjectName(QStringLiteral("EarlierDay"));
  earlier->setToolTip(QStringLiteral("The day before with lines in the journal"));
  auto* later = new QPushButton(QStringLiteral("Later \u25B6"));
  later->setObjectName(QStringLiteral("LaterDay"));
  later->setToolTip(QStringLiteral("The day after with lines in the journal"));
  auto* today = new QPushButton(QStringLiteral("Today"));
  dayEdit_ = MakeDateEdit(QStringLiteral("Day"));
  // Set before the dateChanged connection below, so building the bar reads no day.
  dayEdit_->setDate(ToQDate(day_));
  // Shown for a journal server, which holds the lines of several tills.
  tillBox_ = new QWidget();
  auto* tillLabel = new QLabel(QStringLiteral("Till:"));
  tillChoice_ = new QComboBox();
  tillChoice_->setObjectName(QStringLiteral("Till"));
  tillChoice_->setToolTip(QStringLiteral("The tills whose lines the journal server holds"));
  tillChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  tillLabel->setBuddy(tillChoice_);
  // ShowTills and ChooseTill block the combo's signals while they change it, so their own changes
  // do not come back here.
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
  connect(dayEdit_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    // ShowDay also sets this edit, and the check against day_ keeps that from reading the day
    // twice.
    if (FromQDate(date) != day_) {
      ShowDay(FromQDate(date));
    }
  });

  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Day:")));
  layout->addWidget(earlier);
  layout->addWidget(dayEdit_);
  layout->addWidget(later);
  layout->addWidget(today);
  layout->addWidget(tillBox_);
  layout->addStretch(1);
  // Hidden until ShowTills finds several tills.
  tillBox_->hide();
  return bar;
}

QWidget* JournalWindow::BuildReceiptsTab() {
  receipts_ =
      MakeTable(QStringLiteral("Receipts"),
                {QStringLiteral("Receipt"), QStringLiteral("Begun"), QStringLiteral("Ended"),
                 QStringLiteral("Total"), QStringLiteral("Tendered"), QStringLiteral("Change")});
  receiptLines_ = new QPlainTextEdit();
  receiptLines_->setObjectName(QStringLiteral("ReceiptLines"));
  receiptLines_->setReadOnly(true);
  receiptLines_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The receipt window's face: the register's printer, with its fixed columns.
  receiptLines_->setFont(PanelFont(kFaceCourierNew, 9.75, true));
  // Each change of the chosen receipt shows its print lines beside the table.
  connect(receipts_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/) {
            ShowReceiptLines(current);
          });
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(receipts_);
  split->addWidget(receiptLines_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  return split;
}

QWidget* JournalWindow::BuildSearchTab() {
  auto* tab = new QWidget();
  searchField_ = new QLineEdit();
  searchField_->setObjectName(QStringLiteral("SearchText"));
  searchField_->setPlaceholderText(QStringLiteral("Text of a line, or an amount such as 1.500"));
  auto* find = new QPushButton(QStringLiteral("Find"));
  searchHits_ = MakeTable(QStringLiteral("SearchHits"),
                          {QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Receipt"),
                           QStringLiteral("Line"), QStringLiteral("Amount")});
  searchHits_->setToolTip(QStringLiteral("Open a line to see its receipt"));
  // Column 3 is Line in a single-till table; RunSearch sets the stretch again once it knows the
  // headings.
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
  layout->addWidget(searchHits_, 1);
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
  auto* charts = new QHBoxLayout();
  charts->addWidget(departmentChart_);
  charts->addWidget(hourChart_);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(dayTotals_);
  layout->addLayout(charts, 1);
  return tab;
}

QWidget* JournalWindow::BuildExportTab() {
  auto* tab = new QWidget();
  exportFrom_ = MakeDateEdit(QStringLiteral("ExportFrom"));
  exportTo_ = MakeDateEdit(QStringLiteral("ExportTo"));
  // Both export dates start at the day shown when the window was built.
  exportFrom_->setDate(ToQDate(day_));
  exportTo_->setDate(ToQDate(day_));
  auto* choose = new QPushButton(QStringLiteral("Export to a file..."));
  connect(choose, &QPushButton::clicked, this, [this] { ChooseExportFile(); });
  auto* explanation = new QLabel(QStringLiteral(
      "Every print line of the days chosen, both included, as CSV (UTF-8, one line a row, with a "
      "header row): its number in the journal, local time, receipt, type letter, text, the "
      "amount the mirror took and what it did with it, department and sale total."));
  explanation->setWordWrap(true);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("From")));
  row->addWidget(exportFrom_);
  row->addWidget(new QLabel(QStringLiteral("to")));
  row->addWidget(exportTo_);
  row->addWidget(choose);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(row);
  layout->addWidget(explanation);
  layout->addStretch(1);
  return tab;
}

bool JournalWindow::OpenReader() {
  if (reader_) {
    return true;
  }
  // Each call while no reader stands asks the opener again, and its note and problem replace the
  // last ones, even when they are empty.
  server::JournalToRead opened = open_();
  reader_ = std::move(opened.source);
  note_ = Text(opened.note);
  problem_ = Text(opened.problem);
  if (reader_) {
    // Done only on a fresh open, so the till list stays as it was between reads.
    ShowTills();
  }
  return reader_ != nullptr;
}

// A journal that could not be read is opened afresh the next time: the server may be back, or
// the reading fall back to this till's own journal.
void JournalWindow::ForgetReader() {
  // The reader's own problem text is kept for the foot before the reader goes.
  if (reader_ && !reader_->Problem().empty()) {
    problem_ = Text(reader_->Problem());
  }
  reader_.reset();
  readSequence_ = -1;
  // A server that stopped answering is not asked again every second from the window's thread,
  // which runs the mirror too: only when the journal's or the server's state changes, or the user
  // asks for something.
  waitForNews_ = true;
}

void JournalWindow::ShowTills() {
  tills_.clear();
  for (const std::string& till : reader_->Tills()) {
    tills_.append(Text(till));
  }
  // A till no longer in the journal falls back to all tills, which the empty name stands for both
  // here and in the reader.
  if (!tills_.contains(till_)) {
    till_.clear();
  }
  reader_->ChooseTill(till_.toStdString());
  // Rebuilding the list would otherwise call ChooseTill and reread the day in the middle of an
  // open.
  const QSignalBlocker quiet(tillChoice_);
  tillChoice_->clear();
  tillChoice_->addItem(QStringLiteral("All tills"), QString());
  for (const QString& till : tills_) {
    tillChoice_->addItem(till, till);
  }
  // findData gives -1 when nothing matches, and std::max then chooses All tills at index 0.
  tillChoice_->setCurrentIndex(std::max(0, tillChoice_->findData(till_)));
  tillBox_->setVisible(SeveralTills());
}

// Keeps the combo, the reader and the shown rows in step with the till chosen; a till given by
// code moves the combo without calling back here.
void JournalWindow::ChooseTill(const QString& till) {
  till_ = till;
  const int index = tillChoice_->findData(till);
  if (index >= 0 && index != tillChoice_->currentIndex()) {
    const QSignalBlocker quiet(tillChoice_);
    tillChoice_->setCurrentIndex(index);
  }
  if (reader_) {
    reader_->ChooseTill(till.toStdString());
  }
  ReadDay();
}

void JournalWindow::ShowDay(LocalDate day) {
  day_ = day;
  // Setting the edit sends dateChanged, whose handler finds day_ already equal and does nothing.
  if (FromQDate(dayEdit_->date()) != day) {
    dayEdit_->setDate(ToQDate(day));
  }
  ReadDay();
}

void JournalWindow::ShowLatestDay() {
  const LocalDate today = journal::LocalDateOf(journal::NowUtcMillis());
  std::optional<LocalDate> day = today;
  // Today stays when it has receipts or the journal cannot be opened; otherwise the journal's
  // LastDay is shown, if it names one.
  if (OpenReader() && reader_->ReceiptsOf(today).empty()) {
    const std::optional<LocalDate> last = reader_->LastDay();
    day = last ? last : day;
  }
  ShowDay(*day);
}

void JournalWindow::ReadDay() {
  const QTreeWidgetItem* chosen = receipts_->currentItem();
  // The chosen row is remembered by receipt number and till, since clear below deletes the rows.
  const qlonglong chosenNumber = chosen != nullptr ? chosen->data(0, kNumberRole).toLongLong() : 0;
  const QString chosenTill = chosen != nullptr ? chosen->data(0, kTillRole).toString() : QString();
  receipts_->clear();
  journal::DaySummary summary;
  if (OpenReader()) {
    // The mark is taken before reading, so a change while reading makes the next tick read again.
    readSequence_ = reader_->ChangeMark();
    SetHeadings(receipts_, SeveralTills(),
                {QStringLiteral("Receipt"), QStringLiteral("Begun"), QStringLiteral("Ended"),
                 QStringLiteral("Total"), QStringLiteral("Tendered"), QStringLiteral("Change")});
    // Total, Tendered and Change follow Receipt, Begun and Ended: columns 3 to 5, or 4 to 6 when
    // Till comes first.
    const int firstFigure = SeveralTills() ? 4 : 3;
    QTreeWidgetItem* again = nullptr;
    for (const journal::ReceiptRow& receipt : reader_->ReceiptsOf(day_)) {
      auto* row = new QTreeWidgetItem(
          receipts_,
          RowTexts(SeveralTills(), receipt.till,
                   {Amount(receipt.number), Clock(receipt.startedAt), Clock(receipt.endedAt),
                    Amount(receipt.total), Amount(receipt.tendered), Amount(receipt.change)}));
      row->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(receipt.number));
      row->setData(0, kTillRole, Text(receipt.till));
      for (int column = firstFigure; column < firstFigure + 3; ++column) {
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
      }
      // The receipt chosen before the reread is found again among the new rows.
      if (receipt.number == chosenNumber && Text(receipt.till) == chosenTill) {
        again = row;
      }
    }
    summary = reader_->SummaryOf(day_);
    const int count = receipts_->topLevelItemCount();
    // Otherwise the bottom row is chosen, or none on an empty day.
    receipts_->setCurrentItem(again != nullptr ? again
                              : count > 0      ? receipts_->topLevelItem(count - 1)
                                               : nullptr);
    // Rows read before the problem stay shown; the reader is dropped so the next read opens the
    // journal again.
    if (!reader_->Problem().empty()) {
      ForgetReader();
    }
  }
  // With no receipt chosen, the lines pane is emptied explicitly rather than left showing an old
  // receipt.
  if (receipts_->currentItem() == nullptr) {
    ShowReceiptLines(nullptr);
  }
  // Totals and charts are redrawn even when the journal could not be opened, from the untouched
  // summary.
  dayTotals_->setText(QStringLiteral("%1: %2 receipts, total %3")
                          .arg(Text(journal::FormatLocalDate(day_)))
                          .arg(summary.receipts)
                          .arg(summary.total));
  ShowDepartmentTotals(*departmentChart_, summary);
  ShowHourTotals(*hourChart_, summary);
  ShowFoot();
}

void JournalWindow::ShowReceiptLines(const QTreeWidgetItem* receipt) {
  QStringList lines;
  // Nothing is shown while the reader is gone, as after ForgetReader.
  if (receipt != nullptr && reader_) {
    for (const journal::LineRow& line :
         reader_->LinesOf(receipt->data(0, kTillRole).toString().toStdString(),
                          receipt->data(0, kNumberRole).toLongLong())) {
      lines.append(PanelText(line.text));
    }
  }
  receiptLines_->setPlainText(lines.join(QChar('\n')));
}

void JournalWindow::RunSearch() {
  searchHits_->clear();
  if (!OpenReader()) {
    ShowFoot();
    return;
  }
  SetHeadings(searchHits_, SeveralTills(),
              {QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Receipt"),
               QStringLiteral("Line"), QStringLiteral("Amount")});
  // The line's text takes the room left, wherever its column stands.
  for (int column = 0; column < searchHits_->columnCount(); ++column) {
    // Line is column 3, or 4 behind Till; it stretches and the others fit their contents.
    searchHits_->header()->setSectionResizeMode(column, column == (SeveralTills() ? 4 : 3)
                                                            ? QHeaderView::Stretch
                                                            : QHeaderView::ResizeToContents);
  }
  const std::string typed = Utf8To1252(searchField_->text().trimmed().toStdString());
  for (const journal::LineRow& line : reader_->Search(typed, kMostSearchHits)) {
    const LocalDate day = journal::LocalDateOf(line.at);
    auto* hit = new QTreeWidgetItem(
        searchHits_,
        RowTexts(SeveralTills(), line.till,
                 {Text(journal::FormatLocalDate(day)), Clock(line.at),
                  line.receipt ? Amount(*line.receipt) : QString(), PanelText(line.text),
                  line.use != AmountUse::kNone ? Amount(line.amount) : QString()}));
    // A line outside any receipt stores 0, which GoToHit then looks for among the day's receipts.
    hit->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(line.receipt.value_or(0)));
    hit->setData(0, kMomentRole, QVariant::fromValue<qlonglong>(line.at));
    hit->setData(0, kTillRole, Text(line.till));
  }
  // Hits already listed stay; the foot then shows the problem kept by ForgetReader.
  if (!reader_->Problem().empty()) {
    ForgetReader();
    ShowFoot();
  }
}

void JournalWindow::GoToHit(QTreeWidgetItem* hit) {
  const qlonglong number = hit->data(0, kNumberRole).toLongLong();
  const QString till = hit->data(0, kTillRole).toString();
  // Showing the hit's day rereads its receipts; the loop then chooses the one with the hit's
  // number and till, and when none matches, the choice ReadDay made stands.
  ShowDay(journal::LocalDateOf(hit->data(0, kMomentRole).toLongLong()));
  for (int row = 0; row < receipts_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* receipt = receipts_->topLevelItem(row);
    if (receipt->data(0, kNumberRole).toLongLong() == number &&
        receipt->data(0, kTillRole).toString() == till) {
      receipts_->setCurrentItem(receipt);
    }
  }
  tabs_->setCurrentIndex(0);
}

void JournalWindow::StepDay(bool forward) {
  if (!OpenReader()) {
    ShowFoot();
    return;
  }
  // When no day with lines lies that way, the day shown does not change.
  const std::optional<LocalDate> next =
      forward ? reader_->DayWithLinesAfter(day_) : reader_->DayWithLinesBefore(day_);
  if (next) {
    ShowDay(*next);
  }
}

void JournalWindow::ChooseExportFile() {
  const QString from = exportFrom_->date().toString(Qt::ISODate);
  const QString to = exportTo_->date().toString(Qt::ISODate);
  // Example: from and to on the same day give journal-<day>-to-<day>.csv in the export folder,
  // with days in ISO form.
  const QString suggested =
      Text((exportFolder_ / ("journal-" + from.toStdString() + "-to-" + to.toStdString() + ".csv"))
               .string());
  // Not modal: the register's lines go on arriving while the dialog is open.
  auto* dialog = new QFileDialog(this, QStringLiteral("Export the journal"), suggested,
                                 QStringLiteral("CSV files (*.csv);;All files (*)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // The dialog deletes itself when closed; ExportTo runs only when a file is chosen.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, this,
          [this](const QString& file) { ExportTo(file); });
  dialog->open();
}

bool JournalWindow::ExportTo(const QString& file) {
  if (!OpenReader()) {
    ShowFoot();
    return false;
  }
  // trunc replaces an earlier export, and binary keeps the CSV's bytes as ExportLinesCsv writes
  // them.
  std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
  // Starts true so a file that could not be opened is reported as a write failure, not a read
  // failure.
  bool read = true;
  if (out) {
    read = journal::ExportLinesCsv(*reader_, FromQDate(exportFrom_->date()),
                                   FromQDate(exportTo_->date()), out);
    out.flush();
  }
  // The outcome, success included, goes into problem_ and so stays in the foot until a later
  // export, a fresh open or a dropped reader replaces it.
  problem_ = !out   ? QStringLiteral("Could not write %1.").arg(file)
             : read ? QStringLiteral("Exported to %1.").arg(file)
                    : QStringLiteral("Could not read the whole journal for %1: %2")
                          .arg(file, Text(reader_->Problem()));
  if (!read) {
    ForgetReader();
  }
  ShowFoot();
  // True only when the file was written and the whole period read.
  return out && read;
}

void JournalWindow::SetJournalStatus(const QString& words) {
  journalStatus_ = words;
  // News has come, so the timer may reopen the journal again.
  waitForNews_ = false;
  // A journal that was moved aside leaves this connection on the old file, and a server that came
  // back or went away changes which journal can be read: open it again.
  reader_.reset();
  ReadDay();
}

void JournalWindow::RefreshIfChanged() {
  // With no reader after a failure, the timer waits for SetJournalStatus instead of reopening
  // every second.
  if (!reader_ && waitForNews_) {
    return;
  }
  // A missing reader is reopened by ReadDay; otherwise the day is reread only when the change mark
  // has moved.
  if (!reader_ || reader_->ChangeMark() != readSequence_) {
    ReadDay();
  }
}

void JournalWindow::ShowFoot() {
  QStringList said;
  // Status first, then the opener's note, then the last problem; empty ones are skipped and an
  // empty foot is hidden.
  for (const QString& words : {journalStatus_, note_, problem_}) {
    if (!words.isEmpty()) {
      said.append(words);
    }
  }
  foot_->setText(said.join(QChar('\n')));
  foot_->setVisible(!said.isEmpty());
}

}  // namespace tillview

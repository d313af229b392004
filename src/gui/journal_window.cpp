#include "gui/journal_window.h"

#include <QChartView>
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

constexpr int kRefreshMilliseconds = 1000;
constexpr std::size_t kMostSearchHits = 500;
constexpr int kNumberRole = Qt::UserRole;
constexpr int kMomentRole = Qt::UserRole + 1;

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

QString Amount(std::int64_t amount) {
  return QString::number(amount);
}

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

QDateEdit* MakeDateEdit(const QString& name) {
  auto* edit = new QDateEdit();
  edit->setObjectName(name);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return edit;
}

}  // namespace

JournalWindow::JournalWindow(std::filesystem::path journalFile, QWidget* parent)
    : QWidget(parent, Qt::Window),
      file_(std::move(journalFile)),
      day_(journal::LocalDateOf(journal::NowUtcMillis())) {
  setObjectName(QStringLiteral("Journal"));
  setWindowTitle(QStringLiteral("Tillview journal"));
  resize(900, 560);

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
  dayEdit_->setDate(ToQDate(day_));

  connect(earlier, &QPushButton::clicked, this, [this] { StepDay(false); });
  connect(later, &QPushButton::clicked, this, [this] { StepDay(true); });
  connect(today, &QPushButton::clicked, this,
          [this] { ShowDay(journal::LocalDateOf(journal::NowUtcMillis())); });
  connect(dayEdit_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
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
  layout->addStretch(1);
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
  connect(receipts_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/) {
            ShowReceiptLines(current == nullptr ? std::nullopt
                                                : std::optional<std::int64_t>(
                                                      current->data(0, kNumberRole).toLongLong()));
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
  if (reader_.IsOpen()) {
    return true;
  }
  std::string problem;
  if (!reader_.Open(file_, problem)) {
    problem_ = Text(problem);
    return false;
  }
  problem_.clear();
  return true;
}

void JournalWindow::ShowDay(LocalDate day) {
  day_ = day;
  if (FromQDate(dayEdit_->date()) != day) {
    dayEdit_->setDate(ToQDate(day));
  }
  ReadDay();
}

void JournalWindow::ShowLatestDay() {
  const LocalDate today = journal::LocalDateOf(journal::NowUtcMillis());
  std::optional<LocalDate> day = today;
  if (OpenReader() && reader_.ReceiptsOf(today).empty()) {
    const std::optional<LocalDate> last = reader_.LastDay();
    day = last ? last : day;
  }
  ShowDay(*day);
}

void JournalWindow::ReadDay() {
  const QTreeWidgetItem* chosen = receipts_->currentItem();
  const qlonglong chosenNumber = chosen != nullptr ? chosen->data(0, kNumberRole).toLongLong() : 0;
  receipts_->clear();
  journal::DaySummary summary;
  if (OpenReader()) {
    readSequence_ = reader_.LastSequence();
    QTreeWidgetItem* again = nullptr;
    for (const journal::ReceiptRow& receipt : reader_.ReceiptsOf(day_)) {
      auto* row = new QTreeWidgetItem(
          receipts_, {Amount(receipt.number), Clock(receipt.startedAt), Clock(receipt.endedAt),
                      Amount(receipt.total), Amount(receipt.tendered), Amount(receipt.change)});
      row->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(receipt.number));
      for (int column = 3; column <= 5; ++column) {
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
      }
      if (receipt.number == chosenNumber) {
        again = row;
      }
    }
    summary = reader_.SummaryOf(day_);
    const int count = receipts_->topLevelItemCount();
    receipts_->setCurrentItem(again != nullptr ? again
                              : count > 0      ? receipts_->topLevelItem(count - 1)
                                               : nullptr);
  }
  if (receipts_->currentItem() == nullptr) {
    ShowReceiptLines(std::nullopt);
  }
  dayTotals_->setText(QStringLiteral("%1: %2 receipts, total %3")
                          .arg(Text(journal::FormatLocalDate(day_)))
                          .arg(summary.receipts)
                          .arg(summary.total));
  ShowDepartmentTotals(*departmentChart_, summary);
  ShowHourTotals(*hourChart_, summary);
  ShowFoot();
}

void JournalWindow::ShowReceiptLines(std::optional<std::int64_t> number) {
  QStringList lines;
  if (number && reader_.IsOpen()) {
    for (const journal::LineRow& line : reader_.LinesOf(*number)) {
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
  const std::string typed = Utf8To1252(searchField_->text().trimmed().toStdString());
  for (const journal::LineRow& line : reader_.Search(typed, kMostSearchHits)) {
    const LocalDate day = journal::LocalDateOf(line.at);
    auto* hit = new QTreeWidgetItem(
        searchHits_, {Text(journal::FormatLocalDate(day)), Clock(line.at),
                      line.receipt ? Amount(*line.receipt) : QString(), PanelText(line.text),
                      line.use != AmountUse::kNone ? Amount(line.amount) : QString()});
    hit->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(line.receipt.value_or(0)));
    hit->setData(0, kMomentRole, QVariant::fromValue<qlonglong>(line.at));
  }
}

void JournalWindow::GoToHit(QTreeWidgetItem* hit) {
  const qlonglong number = hit->data(0, kNumberRole).toLongLong();
  ShowDay(journal::LocalDateOf(hit->data(0, kMomentRole).toLongLong()));
  for (int row = 0; row < receipts_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* receipt = receipts_->topLevelItem(row);
    if (receipt->data(0, kNumberRole).toLongLong() == number) {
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
  const std::optional<LocalDate> next =
      forward ? reader_.DayWithLinesAfter(day_) : reader_.DayWithLinesBefore(day_);
  if (next) {
    ShowDay(*next);
  }
}

void JournalWindow::ChooseExportFile() {
  const QString from = exportFrom_->date().toString(Qt::ISODate);
  const QString to = exportTo_->date().toString(Qt::ISODate);
  const QString suggested = Text(
      (file_.parent_path() / ("journal-" + from.toStdString() + "-to-" + to.toStdString() + ".csv"))
          .string());
  // Not modal: the register's lines go on arriving while the dialog is open.
  auto* dialog = new QFileDialog(this, QStringLiteral("Export the journal"), suggested,
                                 QStringLiteral("CSV files (*.csv);;All files (*)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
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
  std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
  if (out) {
    journal::ExportLinesCsv(reader_, FromQDate(exportFrom_->date()), FromQDate(exportTo_->date()),
                            out);
    out.flush();
  }
  problem_ = out ? QStringLiteral("Exported to %1.").arg(file)
                 : QStringLiteral("Could not write %1.").arg(file);
  ShowFoot();
  return static_cast<bool>(out);
}

void JournalWindow::SetJournalStatus(const QString& words) {
  journalStatus_ = words;
  // A journal that was moved aside leaves this connection on the old file: read the new one.
  reader_ = journal::JournalReader();
  ReadDay();
}

void JournalWindow::RefreshIfChanged() {
  if (!reader_.IsOpen() || reader_.LastSequence() != readSequence_) {
    ReadDay();
  }
}

void JournalWindow::ShowFoot() {
  const QString text = !journalStatus_.isEmpty() ? journalStatus_ : problem_;
  foot_->setText(text);
  foot_->setVisible(!text.isEmpty());
}

}  // namespace tillview

/*
 * Builds the reports page: a period choice and two dates, a heading, and a place that shows either
 * words or two tables. Any change of period or date calls Read, which works out the period's days,
 * shows reading words and hands the read to the worker. The answer comes back in ShowReport, which
 * passes the journal's facts to the owner and then fills the figures tree and the open-sales table
 * from the same report rows.
 */
#include "gui/journal_reports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/journal_places.h"
#include "journal/register_amount.h"
#include "journal/report_output.h"

namespace tillview {
namespace {

using journal::LocalDate;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QString Amount(std::int64_t amount) {
  return Text(journal::RegisterAmount(amount));
}

// Right-aligns every column from firstFigure on; both tables pass 1, leaving the label column as
// it is.
void AlignFigures(QTreeWidgetItem* row, int firstFigure) {
  for (int column = firstFigure; column < row->columnCount(); ++column) {
    row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace

std::pair<LocalDate, LocalDate> DaysOfPeriod(ReportPeriod kind, LocalDate from, LocalDate to,
                                             LocalDate today) {
  switch (kind) {
    case ReportPeriod::kToday:
      return {today, today};
    case ReportPeriod::kDay:
      return {from, from};
    // Stepping back WeekdayOf(from) days gives the week's Monday, taking Monday as day 0, and six
    // days on gives its Sunday.
    case ReportPeriod::kWeek: {
      const LocalDate monday = journal::DaysAfter(from, -journal::WeekdayOf(from));
      return {monday, journal::DaysAfter(monday, 6)};
    }
    case ReportPeriod::kMonth: {
      const LocalDate first{from.year, from.month, 1};
      // December rolls over to January of the next year; the day before the next month's first is
      // the month's last, so February of a leap year ends on the 29th.
      const LocalDate nextFirst = from.month == 12 ? LocalDate{from.year + 1, 1, 1}
                                                   : LocalDate{from.year, from.month + 1, 1};
      return {first, journal::DaysAfter(nextFirst, -1)};
    }
    case ReportPeriod::kRange:
      break;
  }
  // A range given backwards is swapped, so the first day is never after the last.
  return ToQDate(to) < ToQDate(from) ? std::pair{to, from} : std::pair{from, to};
}

JournalReports::JournalReports(JournalWorker& worker, std::function<std::string()> till,
                               std::function<void(const JournalFacts&)> taken, QWidget* parent)
    : QWidget(parent), worker_(worker), till_(std::move(till)), taken_(std::move(taken)) {
  period_ = new QComboBox();
  period_->setObjectName(QStringLiteral("ReportPeriod"));
  // The items' order must follow ReportPeriod, since Read casts the current index straight to it.
  for (const QString& name : {tr("Today so far"), tr("A day"), tr("A week"), tr("A month"),
                              tr("From one day to another")}) {
    period_->addItem(name);
  }
  const QDate today = ToQDate(journal::LocalDateOf(journal::NowUtcMillis()));
  from_ = MakeDateEdit(QStringLiteral("ReportFrom"));
  to_ = MakeDateEdit(QStringLiteral("ReportTo"));
  // The dates are set before the signals below are connected, so building the page reads nothing
  // until Read is called.
  from_->setDate(today);
  to_->setDate(today);
  heading_ = new QLabel();
  heading_->setObjectName(QStringLiteral("ReportHeading"));
  figures_ = MakeTable(QStringLiteral("ReportFigures"), {tr("Figure"), tr("Count"), tr("Amount"),
                                                         tr("Count before"), tr("Amount before")});
  openSales_ = MakeTable(QStringLiteral("OpenSales"), {tr("Open sale"), tr("Amount")});
  figures_->setRootIsDecorated(true);
  auto* tables = new QSplitter(Qt::Horizontal);
  tables->addWidget(figures_);
  tables->addWidget(openSales_);
  tables->setStretchFactor(0, 3);
  tables->setStretchFactor(1, 1);
  place_ = MakePlace(tables, QStringLiteral("Report"));

  connect(period_, &QComboBox::currentIndexChanged, this, [this] { Read(); });
  connect(from_, &QDateEdit::dateChanged, this, [this] { Read(); });
  connect(to_, &QDateEdit::dateChanged, this, [this] { Read(); });
  auto* row = new QHBoxLayout();
  row->addWidget(period_);
  row->addWidget(from_);
  row->addWidget(new QLabel(tr("to")));
  row->addWidget(to_);
  row->addWidget(heading_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(place_, 1);
}

void JournalReports::Read() {
  const auto kind = static_cast<ReportPeriod>(period_->currentIndex());
  // Today takes no date; only a range uses the second one.
  from_->setEnabled(kind != ReportPeriod::kToday);
  to_->setEnabled(kind == ReportPeriod::kRange);
  const auto [from, to] = DaysOfPeriod(kind, FromQDate(from_->date()), FromQDate(to_->date()),
                                       journal::LocalDateOf(journal::NowUtcMillis()));
  heading_->setText(Text(journal::PeriodWords(from, to)));
  ShowWordsIn(place_, ReadingWords());
  // The first function runs against the journal on the worker's side; the second gets its answer
  // together with the journal's facts.
  worker_.Ask<ReportRead>(
      JournalWorker::Kind::kReport, till_(),
      [from, to](journal::JournalSource& journal) {
        // This till's own journal has no tills to choose; a journal server's does not keep
        // which sales were paid, which the report stands on.
        if (!journal.Tills().empty()) {
          // No report is read then; ShowReport explains why instead of showing figures.
          return ReportRead{{}, false};
        }
        return ReportRead{journal::ReadPeriodReport(journal, from, to), true};
      },
      [this](const ReportRead& read, const JournalFacts& facts) { ShowReport(read, facts); });
}

void JournalReports::ShowReport(const ReportRead& read, const JournalFacts& facts) {
  // The owner hears the facts first, even when the journal could not be read.
  taken_(facts);
  if (!facts.readable) {
    ShowWordsIn(place_, CouldNotRead(facts));
    return;
  }
  if (!read.ofThisTill) {
    ShowWordsIn(place_, tr("A journal server does not keep which sales were paid: "
                           "reports are made from this till's own journal."));
    return;
  }
  const journal::PeriodReport& report = read.report;
  heading_->setText(tr("%1, beside %2")
                        .arg(Text(journal::PeriodWords(report.from, report.to)),
                             Text(journal::PeriodWords(report.beforeFrom, report.beforeTo))));
  ShowFigures(report);
  ShowOpenSales(report);
  ShowRowsIn(place_);
}

// Each section of the report with its figures under it; the open sales go to their own table.
void JournalReports::ShowFigures(const journal::PeriodReport& report) {
  figures_->clear();
  QTreeWidgetItem* section = nullptr;
  for (const journal::ReportRow& row : journal::ReportRows(report)) {
    if (row.section == "open_sale") {
      continue;
    }
    // A section heading is made whenever a row's section differs from the row before, so rows of
    // one section are expected to come together; the raw section key is kept in UserRole to
    // compare with, while the shown text is its title.
    if (section == nullptr || section->data(0, Qt::UserRole).toString() != Text(row.section)) {
      section = new QTreeWidgetItem(figures_, {Text(journal::SectionTitle(row.section))});
      section->setData(0, Qt::UserRole, Text(row.section));
      section->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(
        section, {Text(row.label), QString::number(row.figure.count), Amount(row.figure.amount),
                  QString::number(row.before.count), Amount(row.before.amount)});
    AlignFigures(item, 1);
  }
}

void JournalReports::ShowOpenSales(const journal::PeriodReport& report) {
  openSales_->clear();
  // Reads the same rows again and keeps only the open sales, each with its label and amount.
  for (const journal::ReportRow& row : journal::ReportRows(report)) {
    if (row.section == "open_sale") {
      AlignFigures(new QTreeWidgetItem(openSales_, {Text(row.label), Amount(row.figure.amount)}),
                   1);
    }
  }
}

}  // namespace tillview

/*
 * The Reports tab. A combo box and two date edits choose a period, and DaysOfPeriod turns that
 * choice into a first and last day. Read asks the JournalWorker for the period's report. The
 * answer comes back through ShowReport, which fills the figures tree and the open-sales table and
 * keeps the report in shown_. Print and SaveAsPdf only act on shown_, so they stay disabled until
 * a report has arrived.
 */
#include "gui/journal/journal_reports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/journal/journal_places.h"
#include "gui/journal/printing.h"
#include "journal/report_output.h"

namespace tillview {
namespace {

using journal::LocalDate;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QString Amount(std::int64_t amount, const ShopMoney& shop) {
  return Text(journal::ReportAmount(amount, shop));
}

// Columns from firstFigure to the last are right-aligned, so figures line up by their last digit.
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
    case ReportPeriod::kWeek: {
      // Going back WeekdayOf(from) days gives the week's first day; six days after it is the last.
      const LocalDate monday = journal::DaysAfter(from, -journal::WeekdayOf(from));
      return {monday, journal::DaysAfter(monday, 6)};
    }
    case ReportPeriod::kMonth: {
      const LocalDate first{from.year, from.month, 1};
      // December rolls over to January 1 of the next year. The day before the next month's first
      // is this month's last day, whatever its length.
      const LocalDate nextFirst = from.month == 12 ? LocalDate{from.year + 1, 1, 1}
                                                   : LocalDate{from.year, from.month + 1, 1};
      return {first, journal::DaysAfter(nextFirst, -1)};
    }
    case ReportPeriod::kRange:
      break;
  }
  // A range whose end comes before its start is swapped, so the first day is never after the last.
  return ToQDate(to) < ToQDate(from) ? std::pair{to, from} : std::pair{from, to};
}

JournalReports::JournalReports(JournalWorker& worker, QString shopFolder, ShopMoney shop,
                               std::function<std::optional<std::string>()> till,
                               std::function<void(const JournalFacts&)> taken,
                               std::function<void(const QString&)> told, QWidget* parent)
    : QWidget(parent),
      worker_(worker),
      shopFolder_(std::move(shopFolder)),
      shop_(std::move(shop)),
      till_(std::move(till)),
      taken_(std::move(taken)),
      told_(std::move(told)) {
  period_ = new QComboBox();
  period_->setObjectName(QStringLiteral("ReportPeriod"));
  // The order of these items must match ReportPeriod's order, because Read casts the current index
  // straight to the enum.
  for (const QString& name : {tr("Today so far"), tr("A day"), tr("A week"), tr("A month"),
                              tr("From one day to another")}) {
    period_->addItem(name);
  }
  const QDate today = ToQDate(journal::LocalDateOf(journal::NowUtcMillis()));
  from_ = MakeDateEdit(QStringLiteral("ReportFrom"));
  to_ = MakeDateEdit(QStringLiteral("ReportTo"));
  // These dates are set before the signals are connected below, so building the widget reads no
  // report.
  from_->setDate(today);
  to_->setDate(today);
  heading_ = new QLabel();
  heading_->setObjectName(QStringLiteral("ReportHeading"));
  figures_ = MakeTable(QStringLiteral("ReportFigures"), {tr("Figure"), tr("Count"), tr("Amount"),
                                                         tr("Count before"), tr("Amount before")});
  openSales_ = MakeTable(QStringLiteral("OpenSales"), {tr("Open sale"), tr("Amount")});
  // Sections hold their figures as child rows, so the tree shows expand arrows.
  figures_->setRootIsDecorated(true);
  auto* tables = new QSplitter(Qt::Horizontal);
  tables->addWidget(figures_);
  tables->addWidget(openSales_);
  tables->setStretchFactor(0, 3);
  tables->setStretchFactor(1, 1);
  place_ = MakePlace(tables, QStringLiteral("Report"));

  print_ = new QPushButton(tr("Print…"));
  print_->setObjectName(QStringLiteral("PrintReport"));
  savePdf_ = new QPushButton(tr("Save as PDF…"));
  savePdf_->setObjectName(QStringLiteral("SaveReportPdf"));
  print_->setEnabled(false);
  savePdf_->setEnabled(false);
  connect(print_, &QPushButton::clicked, this, [this] { Print(); });
  connect(savePdf_, &QPushButton::clicked, this, [this] { SaveAsPdf(); });

  connect(period_, &QComboBox::currentIndexChanged, this, [this] { Read(); });
  connect(from_, &QDateEdit::dateChanged, this, [this] { Read(); });
  connect(to_, &QDateEdit::dateChanged, this, [this] { Read(); });
  auto* row = new QHBoxLayout();
  row->addWidget(period_);
  row->addWidget(from_);
  row->addWidget(new QLabel(tr("to")));
  row->addWidget(to_);
  row->addWidget(heading_, 1);
  row->addWidget(print_);
  row->addWidget(savePdf_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(place_, 1);
}

void JournalReports::Read(bool refresh) {
  const auto kind = static_cast<ReportPeriod>(period_->currentIndex());
  // kToday uses neither date edit, kRange uses both, and day, week and month use only the first.
  from_->setEnabled(kind != ReportPeriod::kToday);
  to_->setEnabled(kind == ReportPeriod::kRange);
  const auto [from, to] = DaysOfPeriod(kind, FromQDate(from_->date()), FromQDate(to_->date()),
                                       journal::LocalDateOf(journal::NowUtcMillis()));
  // A refresh with a report already shown keeps that report and its buttons until the new one
  // arrives. Any other read clears it and shows the reading words.
  if (!refresh || !shown_) {
    heading_->setText(Text(journal::PeriodWords(from, to)));
    ShowWordsIn(place_, ReadingWords());
    shown_.reset();
    print_->setEnabled(false);
    savePdf_->setEnabled(false);
  }
  worker_.Ask<journal::PeriodReport>(
      JournalWorker::Kind::kReport, till_().value_or(""),
      [from, to](journal::JournalSource& journal) {
        return journal::ReadPeriodReport(journal, from, to);
      },
      [this](const journal::PeriodReport& report, const JournalFacts& facts) {
        ShowReport(report, facts);
      });
}

void JournalReports::ShowReport(const journal::PeriodReport& report, const JournalFacts& facts) {
  // The journal's facts are passed on with every answer, including one that could not be read.
  taken_(facts);
  if (!facts.readable) {
    ShowWordsIn(place_, CouldNotRead(facts));
    return;
  }
  // A journal server's report is of the till read, or of every till.
  tillsShown_ = !till_()             ? QString()
                : facts.till.empty() ? tr("All tills")
                                     : tr("Till %1").arg(Text(facts.till));
  // The heading puts the period beside the period it is compared with. For a journal server it
  // adds "(All tills)" or "(Till n)".
  QString heading = tr("%1, beside %2")
                        .arg(Text(journal::PeriodWords(report.from, report.to)),
                             Text(journal::PeriodWords(report.beforeFrom, report.beforeTo)));
  if (!tillsShown_.isEmpty()) {
    heading += QStringLiteral(" (%1)").arg(tillsShown_);
  }
  heading_->setText(heading);
  ShowFigures(report);
  ShowOpenSales(report);
  ShowRowsIn(place_);
  // Kept as a copy so that printing and saving use exactly what is on the screen.
  shown_ = report;
  print_->setEnabled(true);
  savePdf_->setEnabled(true);
}

// "report-2026-12-13.pdf" for a day, "report-2026-12-01-to-2026-12-31.pdf" for longer.
QString JournalReports::FileName() const {
  // Only called from Print and SaveAsPdf, and both check that shown_ holds a report.
  const QString from = Text(journal::FormatLocalDate(shown_->from));
  const QString to = Text(journal::FormatLocalDate(shown_->to));
  return from == to ? QStringLiteral("report-%1.pdf").arg(from)
                    : QStringLiteral("report-%1-to-%2.pdf").arg(from, to);
}

void JournalReports::Print() {
  if (shown_) {
    OfferToPrint(
        *this, tr("Print the report"), FileName(), shopFolder_.toStdString(),
        [report = *shown_, shop = shop_, tills = tillsShown_] {
          return ReportDocument(report, shop, tills);
        },
        told_);
  }
}

void JournalReports::SaveAsPdf() {
  if (!shown_) {
    return;
  }
  OfferToSaveAsPdf(
      *this, InDocumentsFolder(FileName()), shopFolder_.toStdString(),
      [report = *shown_, shop = shop_, tills = tillsShown_] {
        return ReportDocument(report, shop, tills);
      },
      told_);
}

// Each section of the report with its figures under it; the open sales go to their own table.
void JournalReports::ShowFigures(const journal::PeriodReport& report) {
  figures_->clear();
  QTreeWidgetItem* section = nullptr;
  for (const journal::ReportRow& row : journal::ReportRowsToRead(report)) {
    if (row.section == "open_sale") {
      continue;
    }
    // A new heading starts whenever the section changes from the row before, and the section key
    // is stored in UserRole for this comparison. If a section comes back after another one, it
    // gets a second heading.
    if (section == nullptr || section->data(0, Qt::UserRole).toString() != Text(row.section)) {
      section = new QTreeWidgetItem(figures_, {Text(journal::SectionTitle(row.section))});
      section->setData(0, Qt::UserRole, Text(row.section));
      section->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(
        section,
        {Text(row.label), QString::number(row.figure.count), Amount(row.figure.amount, shop_),
         QString::number(row.before.count), Amount(row.before.amount, shop_)});
    AlignFigures(item, 1);
  }
}

void JournalReports::ShowOpenSales(const journal::PeriodReport& report) {
  openSales_->clear();
  // The rows come from ReportRows here, not from ReportRowsToRead as in ShowFigures, and only the
  // open sales are kept.
  for (const journal::ReportRow& row : journal::ReportRows(report)) {
    if (row.section == "open_sale") {
      AlignFigures(
          new QTreeWidgetItem(openSales_, {Text(row.label), Amount(row.figure.amount, shop_)}), 1);
    }
  }
}

}  // namespace tillview

/*
 * Draws a day's department and hour totals as bar charts, with a table beside each chart that
 * gives the same figures in the shop's money. ShowDepartmentTotals and ShowHourTotals turn a
 * DaySummary into category names and amounts. ShowBars fills the table through ShowValues, scales
 * the amounts to whole money units, and builds a new chart whose value axis comes from RangeOf.
 * The chart then replaces the one already in the view.
 */
#include "gui/journal/journal_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "gui/journal/journal_places.h"

namespace tillview {
namespace {

// Numbers 1 up to this one are department keys; any other number is shown as a PLU.
constexpr std::int64_t kLastDepartmentKey = 8;

// A range from 0 (or below, for refunds) that ends on round numbers, with its step.
struct RoundRange {
  qreal low;
  qreal high;
  int ticks;
};

// The range always includes 0 to 1, so an empty list or all-zero values still give a usable axis.
// For example, values 0 and 37.5 give a rough step of 6.25 and a power of 1. Steps 1, 2, 2.5 and 5
// are too small, so the step is 10 and the axis runs from 0 to 40 with 5 ticks. Values -12 and 30
// give a step of 10, -20 to 30, and 6 ticks.
RoundRange RangeOf(const QList<qreal>& values) {
  qreal low = 0;
  qreal high = 1;
  for (const qreal value : values) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // A step of 1, 2, 2.5 or 5 times a power of ten, some six to the range.
  const qreal rough = (high - low) / 6;
  // rough is at least 1/6, because high is at least 1 and low at most 0, so the logarithm is
  // always defined.
  const qreal power = std::pow(10.0, std::floor(std::log10(rough)));
  qreal step = power;
  for (const qreal factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) {
      break;
    }
  }
  // Rounds low down and high up to whole steps; the tick count includes both ends.
  const RoundRange range{std::floor(low / step) * step, std::ceil(high / step) * step, 0};
  return {range.low, range.high,
          static_cast<int>(std::lround((range.high - range.low) / step)) + 1};
}

// The chart's values beside it in the shop's money. The table is made as wide as its widest
// figure, so that no amount is ever cut at its edge.
void ShowValues(QTreeWidget& table, const QString& axisTitle, const QStringList& categories,
                const QList<std::int64_t>& amounts, const Money& money) {
  table.clear();
  table.setHeaderLabels({axisTitle, QCoreApplication::translate("JournalWindow", "Amount")});
  for (qsizetype i = 0; i < categories.size(); ++i) {
    auto* row = new QTreeWidgetItem(
        &table, {categories[i], QString::fromStdString(MoneyText(amounts[i], money))});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  // Frames on both sides, plus room for a vertical scroll bar, plus every column after it is sized
  // to its contents.
  int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < table.columnCount(); ++column) {
    table.resizeColumnToContents(column);
    width += table.header()->sectionSize(column);
  }
  table.setMinimumWidth(width);
}

// One bar for each category, named by `axisTitle`, and the amounts in the table beside it. The
// bars count whole units of the shop's money.
void ShowBars(const ChartPlace& place, const QString& title, const QString& axisTitle,
              const QStringList& categories, const QList<std::int64_t>& amounts) {
  ShowValues(place.values, axisTitle, categories, amounts, place.money);
  // Amounts are kept in the money's smallest unit: with 2 decimals, 1250 becomes 12.5 on the
  // chart.
  const qreal unit = std::pow(10.0, place.money.decimals);
  QList<qreal> values;
  for (const std::int64_t amount : amounts) {
    values.append(static_cast<qreal>(amount) / unit);
  }
  QChartView& view = place.view;
  auto* chart = new QChart();
  chart->setTitle(title);
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* bars = new QBarSet(title);
  bars->append(values);
  auto* series = new QBarSeries();
  series->append(bars);
  chart->addSeries(series);

  auto* categoryAxis = new QBarCategoryAxis();
  categoryAxis->append(categories);
  categoryAxis->setTitleText(axisTitle);
  chart->addAxis(categoryAxis, Qt::AlignBottom);
  series->attachAxis(categoryAxis);
  auto* valueAxis = new QValueAxis();
  const RoundRange range = RangeOf(values);
  valueAxis->setRange(range.low, range.high);
  valueAxis->setTickCount(range.ticks);
  valueAxis->setLabelFormat(place.money.decimals == 0 ? QStringLiteral("%.0f")
                                                      : QStringLiteral("%.2f"));
  chart->addAxis(valueAxis, Qt::AlignLeft);
  series->attachAxis(valueAxis);

  // The view gives up ownership of its old chart when a new one is set, so the old chart is
  // deleted here once it is no longer shown.
  QChart* previous = view.chart();
  view.setChart(chart);
  delete previous;
}

}  // namespace

QString DepartmentName(std::int64_t department) {
  if (department >= 1 && department <= kLastDepartmentKey) {
    return QString::number(department);
  }
  // Any number outside 1 to the last key, for example 12, becomes "P12".
  return QStringLiteral("P%1").arg(department);
}

QTreeWidget* MakeChartValues(const QString& name) {
  // No headings yet; ShowValues sets them each time it fills the table.
  return MakeTable(name, {});
}

void ShowDepartmentTotals(const ChartPlace& place, const journal::DaySummary& summary) {
  QStringList categories;
  QList<std::int64_t> values;
  for (const auto& [department, amount] : summary.byDepartment) {
    categories.append(DepartmentName(department));
    values.append(amount);
  }
  // Lines with no department only get their own "Adj." bar when they add up to something other
  // than zero.
  if (summary.withoutDepartment != 0) {
    categories.append(QCoreApplication::translate("JournalWindow", "Adj."));
    values.append(summary.withoutDepartment);
  }
  ShowBars(place, QCoreApplication::translate("JournalWindow", "Sales by department"),
           QCoreApplication::translate("JournalWindow", "Department"), categories, values);
  place.view.setToolTip(QCoreApplication::translate(
      "JournalWindow",
      "Departments 1 to 8; P and a number: a PLU; Adj.: discounts, surcharges and corrections"));
}

void ShowHourTotals(const ChartPlace& place, const journal::DaySummary& summary) {
  const auto& hours = summary.byHour;
  const auto sold = [](std::int64_t amount) { return amount != 0; };
  const auto first = std::find_if(hours.begin(), hours.end(), sold);
  QStringList categories;
  QList<std::int64_t> values;
  if (first != hours.end()) {
    // base() of the reverse iterator points just past the last hour that sold. If only hours 9 and
    // 14 sold, the bars run from "09" to "14", and the hours between them show as zero.
    const auto last = std::find_if(hours.rbegin(), hours.rend(), sold).base();
    for (auto hour = first; hour != last; ++hour) {
      categories.append(QStringLiteral("%1").arg(hour - hours.begin(), 2, 10, QChar('0')));
      values.append(*hour);
    }
  }
  ShowBars(place, QCoreApplication::translate("JournalWindow", "Sales by hour"),
           QCoreApplication::translate("JournalWindow", "Hour"), categories, values);
}

}  // namespace tillview

/*
 * Draws a day's summary as two bar charts, by department and by hour, each through ShowBars, which
 * builds a fresh chart and swaps it into the given view.
 */
#include "gui/journal_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <algorithm>

namespace tillview {
namespace {

// Keys 1 to this value are named as departments; every other key is named as a PLU.
constexpr std::int64_t kLastDepartmentKey = 8;

// One bar for each category; the value axis starts at 0 (or below, for a day of refunds).
void ShowBars(QChartView& view, const QString& title, const QStringList& categories,
              const QList<qreal>& values) {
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
  chart->addAxis(categoryAxis, Qt::AlignBottom);
  series->attachAxis(categoryAxis);
  auto* valueAxis = new QValueAxis();
  // Example: values {-300, 0, 1200} give a range of -300 to 1200 before nice numbers; no values or
  // all zeros give 0 to 1, so the axis never has zero span.
  const qreal highest = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
  const qreal lowest = values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
  valueAxis->setRange(std::min<qreal>(0, lowest), std::max<qreal>(1, highest));
  valueAxis->setLabelFormat(QStringLiteral("%.0f"));
  valueAxis->applyNiceNumbers();
  chart->addAxis(valueAxis, Qt::AlignLeft);
  series->attachAxis(valueAxis);

  // The view releases its old chart instead of deleting it, so it is deleted here once the new one
  // is set.
  QChart* previous = view.chart();
  view.setChart(chart);
  delete previous;
}

}  // namespace

QString DepartmentName(std::int64_t department) {
  if (department >= 1 && department <= kLastDepartmentKey) {
    return QStringLiteral("Dept %1").arg(department);
  }
  return QStringLiteral("PLU %1").arg(department);
}

void ShowDepartmentTotals(QChartView& view, const journal::DaySummary& summary) {
  QStringList categories;
  QList<qreal> values;
  for (const auto& [department, amount] : summary.byDepartment) {
    categories.append(DepartmentName(department));
    values.append(static_cast<qreal>(amount));
  }
  // Amounts with no department get one last bar, shown only when they are not zero.
  if (summary.withoutDepartment != 0) {
    categories.append(QStringLiteral("Other"));
    values.append(static_cast<qreal>(summary.withoutDepartment));
  }
  ShowBars(view, QStringLiteral("Sales by department"), categories, values);
}

void ShowHourTotals(QChartView& view, const journal::DaySummary& summary) {
  const auto& hours = summary.byHour;
  const auto sold = [](std::int64_t amount) { return amount != 0; };
  const auto first = std::find_if(hours.begin(), hours.end(), sold);
  QStringList categories;
  QList<qreal> values;
  if (first != hours.end()) {
    // Only the hours from the first to the last with sales get bars: sales at 09 and 14 give bars
    // 09 through 14, the empty hours between included.
    const auto last = std::find_if(hours.rbegin(), hours.rend(), sold).base();
    for (auto hour = first; hour != last; ++hour) {
      categories.append(QStringLiteral("%1").arg(hour - hours.begin(), 2, 10, QChar('0')));
      values.append(static_cast<qreal>(*hour));
    }
  }
  ShowBars(view, QStringLiteral("Sales by hour"), categories, values);
}

}  // namespace tillview

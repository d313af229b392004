#pragma once

#include <QString>

#include "journal/journal_reader.h"
#include "words/money_text.h"

class QChartView;
class QTreeWidget;

namespace tillview {

// A chart and the table beside it that gives its values in the shop's money; the chart's axis
// counts whole units of that money.
struct ChartPlace {
  QChartView& view;
  QTreeWidget& values;
  const Money& money;
};
QTreeWidget* MakeChartValues(const QString& name);

// Bar charts of one day: the total of each department (and of PLU numbers, and of the lines with
// no department such as discounts: "Adj."), and the total of each hour from the first to the last
// hour that sold.
void ShowDepartmentTotals(const ChartPlace& place, const journal::DaySummary& summary);
void ShowHourTotals(const ChartPlace& place, const journal::DaySummary& summary);

// What a department number of the journal is called on the chart: departments 1 to 8 have keys
// and go by their number; other numbers are PLUs ("P12").
QString DepartmentName(std::int64_t department);

}  // namespace tillview

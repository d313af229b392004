#pragma once

#include <QWidget>
#include <Qt>
#include <vector>

namespace tillview {

// Sorts controls in reading order: row by row from the top, each row from the left. Controls
// whose tops lie closer than half a key's height share a row.
void SortInReadingOrder(std::vector<QWidget*>& controls);

// The control that an arrow key moves the focus to from `from`: the nearest one whose centre lies
// that way, preferring the same row or column. Null when none lies that way.
QWidget* NeighbourOf(const QWidget* from, Qt::Key arrow, const std::vector<QWidget*>& controls);

// Whether `key` is one of the four arrow keys.
bool IsArrowKey(int key);

}  // namespace tillview

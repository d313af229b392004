#include "gui/panel/key_navigation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tillview {
namespace {

// Rows of keys stand 56 pixels apart; a control this much higher or lower is in another row.
constexpr int kSameRow = 12;

// How far `to` lies from `from` in the arrow's direction, and across it. Nothing ahead: none.
struct Offset {
  int ahead;
  int across;
};

Offset OffsetTowards(Qt::Key arrow, const QPoint& from, const QPoint& to) {
  const QPoint delta = to - from;
  switch (arrow) {
    case Qt::Key_Left:
      return {-delta.x(), std::abs(delta.y())};
    case Qt::Key_Right:
      return {delta.x(), std::abs(delta.y())};
    case Qt::Key_Up:
      return {-delta.y(), std::abs(delta.x())};
    case Qt::Key_Down:
      return {delta.y(), std::abs(delta.x())};
    default:
      return {0, 0};
  }
}

}  // namespace

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

void SortInReadingOrder(std::vector<QWidget*>& controls) {
  std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
    const int rowDifference = a->geometry().top() - b->geometry().top();
    if (std::abs(rowDifference) > kSameRow) {
      return rowDifference < 0;
    }
    return a->geometry().left() < b->geometry().left();
  });
}

QWidget* NeighbourOf(const QWidget* from, Qt::Key arrow, const std::vector<QWidget*>& controls) {
  QWidget* nearest = nullptr;
  long best = std::numeric_limits<long>::max();
  const QPoint start = from->geometry().center();
  for (QWidget* control : controls) {
    const Offset offset = OffsetTowards(arrow, start, control->geometry().center());
    if (control == from || control->isHidden() || offset.ahead <= 0) {
      continue;
    }
    // Straying from the row or column costs more than going further along it.
    const long distance = offset.ahead + 4L * offset.across;
    if (distance < best) {
      best = distance;
      nearest = control;
    }
  }
  return nearest;
}

}  // namespace tillview

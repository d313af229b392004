/*
 * Small helpers shared by the journal window's tabs. They convert between journal::LocalDate and
 * QDate, make date edits and tables with common settings, and make the two-page stack that shows
 * either rows or a message. MakePlace puts the rows at index 0 and the label at index 1, and
 * ShowWordsIn and ShowRowsIn rely on that order.
 */
#include "gui/journal/journal_places.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

namespace tillview {

QDate ToQDate(journal::LocalDate day) {
  return {day.year, day.month, day.day};
}

journal::LocalDate FromQDate(const QDate& date) {
  return {date.year(), date.month(), date.day()};
}

QDateEdit* MakeDateEdit(const QString& name) {
  auto* edit = new QDateEdit();
  edit->setObjectName(name);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return edit;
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

// The rows must be added before the label: ShowRowsIn picks page 0 and ShowWordsIn picks page 1.
QStackedWidget* MakePlace(QWidget* rows, const QString& name) {
  auto* words = new QLabel();
  words->setObjectName(name + QStringLiteral("Words"));
  words->setAlignment(Qt::AlignCenter);
  words->setWordWrap(true);
  auto* place = new QStackedWidget();
  place->setObjectName(name + QStringLiteral("Place"));
  place->addWidget(rows);
  place->addWidget(words);
  return place;
}

void ShowWordsIn(QStackedWidget* place, const QString& words) {
  // This cast holds only for stacks made by MakePlace, where page 1 is always the QLabel.
  static_cast<QLabel*>(place->widget(1))->setText(words);
  place->setCurrentIndex(1);
}

void ShowRowsIn(QStackedWidget* place) {
  place->setCurrentIndex(0);
}

QString ReadingWords() {
  return QCoreApplication::translate("JournalWindow", "Reading…");
}

QString CouldNotRead(const JournalFacts& facts) {
  // The journal's own problem text is put unchanged after the translated lead-in.
  return QCoreApplication::translate("JournalWindow", "The journal could not be read: %1")
      .arg(QString::fromStdString(facts.problem));
}

}  // namespace tillview

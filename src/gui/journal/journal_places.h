#pragma once

#include <QDate>
#include <QString>
#include <string>

#include "gui/journal/journal_worker.h"
#include "journal/journal_time.h"

class QDateEdit;
class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace tillview {

// The pieces the journal window's tabs share: dates, and the place where rows stand, which shows
// words instead while they are read or when they could not be.

QDate ToQDate(journal::LocalDate day);
journal::LocalDate FromQDate(const QDate& date);
QDateEdit* MakeDateEdit(const QString& name);

// A table of rows with `headings`, its columns as wide as their contents.
QTreeWidget* MakeTable(const QString& name, const QStringList& headings);

// Where `rows` stand, named `name`: the rows, or words in their place (a label named `name` and
// "Words").
QStackedWidget* MakePlace(QWidget* rows, const QString& name);
void ShowWordsIn(QStackedWidget* place, const QString& words);
void ShowRowsIn(QStackedWidget* place);

QString ReadingWords();
QString CouldNotRead(const JournalFacts& facts);

}  // namespace tillview

/*
 * Edits the article table in a dialog. Rows are read from the shop folder into file_, shown as Qt
 * text converted from code page 1252, and converted back whenever Rows() collects them. Each edit
 * to a cell, and each bulk change through SetRows, AddRow, DeleteSelectedRows or import, runs
 * Judge. Judge sends every row through CheckArticleRows and writes the verdict into the read-only
 * last column. judging_ stops Judge from re-entering through the itemChanged signals raised by its
 * own setItem calls. Sorting is switched off during bulk writes so that rows do not move under the
 * loop index. Save, import and export return an error text, which Ask shows in a warning box.
 */
#include "gui/shop/articles_editor.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "articles/article_file.h"
#include "core/till.h"
#include "panel/windows1252.h"

namespace tillview {
namespace {

// kWords is the computed, read-only column and kColumns is the count. Loops from kCode up to
// kWords therefore touch only the four editable columns.
enum Column { kCode, kDescription, kPrice, kDepartment, kWords, kColumns };

// Where a row's code cell keeps which row of the file it was read from: saving puts it back there.
constexpr int kReadRowRole = Qt::UserRole + 1;

// The largest CSV file imported: far above any shop's article list.
constexpr qint64 kLargestCsv = 10 * 1024 * 1024;

// CharactersOutside1252 relies on this pair: a character that code page 1252 lacks does not come
// back unchanged through ToFile then FromFile.
QString FromFile(const std::string& text) {
  return QString::fromStdString(Utf8From1252(text));
}

std::string ToFile(const QString& text) {
  return Utf8To1252(text.toStdString());
}

// The characters of the text that code page 1252 cannot hold.
QString CharactersOutside1252(const QString& text) {
  QString outside;
  // The text is walked by code point, so a character outside the BMP is tested as one unit rather
  // than two surrogates. Each failing character is listed once, in the order first seen.
  for (const uint character : text.toUcs4()) {
    const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
    if (FromFile(ToFile(one)) != one && !outside.contains(one)) {
      outside += one;
    }
  }
  return outside;
}

// One CSV field, quoted when it must be.
QString CsvField(const QString& text) {
  // A field with no comma, quote, CR or LF is written bare. Otherwise quotes are doubled and the
  // field is wrapped: 5" nails becomes "5"" nails".
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
    return text;
  }
  QString quoted = text;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The records of a CSV text: fields split at commas, double quotes around a field with commas,
// quotes ("") or line ends in it.
std::vector<QStringList> CsvRecords(const QString& text) {
  std::vector<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  // A quote outside quotes opens quoting even in mid-field, so a"b"c reads as abc. Commas and line
  // ends inside quotes stay part of the field.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar character = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote and both characters are consumed.
      if (character == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        field += character;
        ++i;
      } else if (character == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += character;
      }
    } else if (character == QLatin1Char('"')) {
      quoted = true;
    } else if (character == QLatin1Char(',')) {
      record << field;
      field.clear();
    } else if (character == QLatin1Char('\n') || character == QLatin1Char('\r')) {
      // CRLF counts as one line end. Without skipping the LF it would also close an empty record.
      if (character == QLatin1Char('\r') && i + 1 < text.size() &&
          text[i + 1] == QLatin1Char('\n')) {
        ++i;
      }
      // A blank line yields a record holding one empty field; ImportCsv skips such records.
      record << field;
      field.clear();
      records.push_back(record);
      record.clear();
    } else {
      field += character;
    }
  }
  // A last record with no line end after it is still kept. Text that ends in a line end adds
  // nothing here.
  if (!field.isEmpty() || !record.isEmpty()) {
    record << field;
    records.push_back(record);
  }
  return records;
}

// The table takes ownership of the item once setItem is called with it.
QTableWidgetItem* Item(const QString& text) {
  return new QTableWidgetItem(text);
}

}  // namespace

ArticlesEditor::ArticlesEditor(QWidget* parent, std::filesystem::path shopFolder,
                               std::function<void()> saved)
    : QDialog(parent), shopFolder_(std::move(shopFolder)), saved_(std::move(saved)) {
  setObjectName(QStringLiteral("ArticlesEditor"));
  setWindowTitle(tr("Articles"));
  setAccessibleName(tr("Articles"));
  // The file is read before the table exists; SetRows at the end fills the table from it.
  file_ = ReadArticleRows(shopFolder_);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("ArticleSearch"));
  search_->setPlaceholderText(tr("Search code or description"));
  search_->setAccessibleName(tr("Search articles"));
  search_->setClearButtonEnabled(true);
  connect(search_, &QLineEdit::textChanged, this, &ArticlesEditor::Filter);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("ArticleTable"));
  table_->setAccessibleName(tr("Article table"));
  table_->setHorizontalHeaderLabels({tr("Code"), tr("Description"), tr("Price"), tr("Department"),
                                     tr("As the register reads it")});
  table_->horizontalHeader()->setSectionResizeMode(kWords, QHeaderView::Stretch);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Every edit re-judges all rows, because one row's verdict can depend on the others.
  connect(table_, &QTableWidget::itemChanged, this, [this] { Judge(); });

  const auto button = [this](const char* name, const QString& text, auto action) {
    auto* pushButton = new QPushButton(text, this);
    pushButton->setObjectName(QString::fromLatin1(name));
    connect(pushButton, &QPushButton::clicked, this, action);
    return pushButton;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(button("AddArticle", tr("&Add"), [this] { AddRow(); }));
  buttons->addWidget(button("DeleteArticles", tr("&Delete"), [this] { DeleteSelectedRows(); }));
  buttons->addWidget(button("ImportArticles", tr("&Import CSV…"), [this] {
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Import articles"), QString(), tr("CSV (*.csv)"));
    if (!chosen.isEmpty()) {
      // A failed import leaves the rows as they were, and Ask shows why.
      Ask([this, chosen] { return ImportCsv(chosen); });
    }
  }));
  buttons->addWidget(button("ExportArticles", tr("&Export CSV…"), [this] {
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Export articles"), QStringLiteral("articles.csv"), tr("CSV (*.csv)"));
    if (!chosen.isEmpty()) {
      Ask([this, chosen] { return ExportCsv(chosen); });
    }
  }));
  buttons->addStretch();
  buttons->addWidget(
      button("SaveArticles", tr("&Save"), [this] { Ask([this] { return Save(); }); }));
  buttons->addWidget(button("CloseArticles", tr("Close"), [this] { reject(); }));

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("ArticlesStatus"));
  status_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(table_);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  resize(900, 560);

  // The rows are filled while sorting is still off, so they appear in the file's order.
  SetRows(file_.rows);
  table_->setSortingEnabled(true);
  table_->sortByColumn(-1, Qt::AscendingOrder);
}

std::vector<ArticleRow> ArticlesEditor::Rows() const {
  std::vector<ArticleRow> rows;
  const auto text = [this](int row, int column) {
    const QTableWidgetItem* item = table_->item(row, column);
    // A missing cell counts as an empty field.
    return item != nullptr ? ToFile(item->text()) : std::string();
  };
  for (int row = 0; row < table_->rowCount(); ++row) {
    rows.push_back(
        {text(row, kCode), text(row, kDescription), text(row, kPrice), text(row, kDepartment)});
    // readRow is set only when the code cell carries the row it was read from. Rows added or
    // imported carry none, so their readRow stays unset.
    if (const QTableWidgetItem* code = table_->item(row, kCode)) {
      bool known = false;
      const qulonglong readRow = code->data(kReadRowRole).toULongLong(&known);
      if (known) {
        rows.back().readRow = readRow;
      }
    }
  }
  return rows;
}

void ArticlesEditor::SetRows(const std::vector<ArticleRow>& rows) {
  const bool sorting = table_->isSortingEnabled();
  // With sorting on, setItem in a sorted column could move the row while the loop is still filling
  // it.
  table_->setSortingEnabled(false);
  // Each setItem emits itemChanged. judging_ turns those into no-ops, and a single Judge follows
  // the fill.
  judging_ = true;
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const ArticleRow& article = rows[static_cast<std::size_t>(row)];
    QTableWidgetItem* code = Item(FromFile(article.code));
    if (article.readRow) {
      // The file row rides on the item itself, so it follows the row when the table is sorted.
      code->setData(kReadRowRole, QVariant::fromValue<qulonglong>(*article.readRow));
    }
    table_->setItem(row, kCode, code);
    table_->setItem(row, kDescription, Item(FromFile(article.description)));
    table_->setItem(row, kPrice, Item(FromFile(article.price)));
    table_->setItem(row, kDepartment, Item(FromFile(article.department)));
  }
  judging_ = false;
  Judge();
  table_->setSortingEnabled(sorting);
}

// Every row through the program's reader, in the table's order, as the file will hold them.
void ArticlesEditor::Judge() {
  // The setItem on kWords below emits itemChanged, which would call Judge again.
  if (judging_) {
    return;
  }
  judging_ = true;
  const bool sorting = table_->isSortingEnabled();
  table_->setSortingEnabled(false);
  const ArticleRowsCheck check = CheckArticleRows(file_, Rows());
  std::vector<QStringList> words(static_cast<std::size_t>(table_->rowCount()));
  std::vector<bool> ignored(words.size(), false);
  for (const ShopProblem& problem : check.problems) {
    if (problem.line >= 1 && problem.line <= words.size()) {
      words[problem.line - 1] << QString::fromStdString(problem.words);
      // Any problem heavier than a note marks the row as ignored and shows it in red.
      ignored[problem.line - 1] =
          ignored[problem.line - 1] || problem.weight != ProblemWeight::kNote;
    }
  }
  QString outside;
  for (int row = 0; row < table_->rowCount(); ++row) {
    QStringList& said = words[static_cast<std::size_t>(row)];
    const auto index = static_cast<std::size_t>(row);
    // A row with no words of its own but not read by the reader gets this text.
    if (said.isEmpty() && !check.read[index]) {
      said << tr("not read: the article table ends before this row");
      ignored[index] = true;
    }
    auto* item = Item(said.join(QStringLiteral("; ")));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // A row the register never rings up stands out; a note does not.
    item->setForeground(ignored[index] ? QColor(160, 0, 0) : QColor(64, 64, 64));
    table_->setItem(row, kWords, item);
    // Characters are gathered from the four editable cells of every row, each character once.
    for (int column = kCode; column < kWords; ++column) {
      if (const QTableWidgetItem* cell = table_->item(row, column)) {
        for (const QChar character : CharactersOutside1252(cell->text())) {
          if (!outside.contains(character)) {
            outside += character;
          }
        }
      }
    }
  }
  // The status shows the file's refusal text only when every character fits code page 1252.
  // Otherwise the list of characters that do not fit takes its place.
  status_->setText(outside.isEmpty() ? QString::fromStdString(file_.refusal)
                                     : tr("The article file is in code page 1252, which cannot "
                                          "hold %1: they are saved as \"?\".")
                                           .arg(outside));
  table_->setSortingEnabled(sorting);
  judging_ = false;
}

void ArticlesEditor::Filter(const QString& text) {
  for (int row = 0; row < table_->rowCount(); ++row) {
    // An empty search shows every row. Otherwise a row shows when its code or description holds
    // the text, ignoring case.
    bool shown = text.isEmpty();
    for (const int column : {kCode, kDescription}) {
      const QTableWidgetItem* item = table_->item(row, column);
      shown = shown || (item != nullptr && item->text().contains(text, Qt::CaseInsensitive));
    }
    table_->setRowHidden(row, !shown);
  }
}

void ArticlesEditor::AddRow() {
  const bool sorting = table_->isSortingEnabled();
  table_->setSortingEnabled(false);
  judging_ = true;
  const int row = table_->rowCount();
  table_->insertRow(row);
  // Empty items go in all four editable cells, so Rows() and Judge see real cells for the new row.
  for (int column = kCode; column < kWords; ++column) {
    table_->setItem(row, column, Item(QString()));
  }
  judging_ = false;
  Judge();
  table_->setSortingEnabled(sorting);
  table_->setCurrentCell(row, kCode);
  table_->editItem(table_->item(row, kCode));
}

void ArticlesEditor::DeleteSelectedRows() {
  // Rows are removed from the highest index down, so each removal leaves the indices still to
  // remove unchanged: rows 5 then 2. The set also drops duplicate indices.
  std::set<int, std::greater<>> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.insert(index.row());
  }
  for (const int row : rows) {
    table_->removeRow(row);
  }
  Judge();
}

std::string ArticlesEditor::Save() {
  const std::vector<ArticleRow> rows = Rows();
  // Only kMisread problems block a save, and only the first one is reported. Notes and other
  // weights are saved as they stand.
  for (const ShopProblem& problem : CheckArticleRows(file_, rows).problems) {
    if (problem.weight == ProblemWeight::kMisread) {
      return tr("Not saved: row %1 would ring another price than it says. %2")
          .arg(problem.line)
          .arg(QString::fromStdString(problem.words))
          .toStdString();
    }
  }
  // found is read before saving, because the re-read below always finds the file.
  const bool hadFile = file_.found;
  if (std::string problem = SaveArticleRows(shopFolder_, file_, rows); !problem.empty()) {
    return problem;
  }
  // The rows now stand for the lines of the file just written.
  file_ = ReadArticleRows(shopFolder_);
  SetRows(file_.rows);
  if (saved_) {
    saved_();
  }
  status_->setText(hadFile ? tr("Saved; the register's next article is looked up in it. The "
                                "previous file is kept as art.bak.")
                           : tr("Saved; the register's next article is looked up in it."));
  return {};
}

bool ArticlesEditor::HasUnsavedChanges() const {
  // The bytes an edit would write are compared with the bytes read. A refused file never counts as
  // changed, and a cell typed back to its old value gives equal bytes, so closing does not ask.
  return file_.refusal.empty() && EditArticleFile(file_, Rows()).bytes != file_.bytes;
}

void ArticlesEditor::done(int result) {
  if (HasUnsavedChanges()) {
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, windowTitle(), tr("Save the changes to the articles?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Cancel, and a save that fails, both keep the dialog open. Discard falls through and closes.
    if (answer == QMessageBox::Cancel) {
      return;
    }
    if (answer == QMessageBox::Save) {
      if (const std::string problem = Save(); !problem.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
        return;
      }
    }
  }
  QDialog::done(result);
}

std::string ArticlesEditor::ImportCsv(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    return tr("cannot read %1: %2").arg(path, file.errorString()).toStdString();
  }
  // The size is checked before anything is read; a file over the limit is refused at once.
  if (!file.isSequential() && file.size() > kLargestCsv) {
    return tr("%1 is larger than 10 MB: no article list is so long").arg(path).toStdString();
  }
  // Sequential devices such as pipes report no usable size, so they are refused.
  if (file.isSequential()) {
    return tr("%1 is not a regular file").arg(path).toStdString();
  }
  // At most the limit plus one byte is read.
  const QByteArray bytes = file.read(kLargestCsv + 1);
  if (bytes.contains('\0')) {
    return tr("%1 is not a text file (it holds NUL bytes)").arg(path).toStdString();
  }
  std::vector<QStringList> records = CsvRecords(QString::fromUtf8(bytes));
  // A first record whose first field is "code", ignoring case and surrounding spaces, is taken as
  // a header and dropped.
  if (!records.empty() && records.front().value(0).trimmed().toLower() == QLatin1String("code")) {
    records.erase(records.begin());
  }
  std::vector<ArticleRow> rows;
  for (const QStringList& record : records) {
    // Records whose fields are all blank are skipped.
    if (record.join(QString()).trimmed().isEmpty()) {
      continue;
    }
    // Missing fields become empty through value(), and fields after the fourth are ignored.
    // Imported rows have no readRow.
    rows.push_back({ToFile(record.value(0).trimmed()), ToFile(record.value(1).trimmed()),
                    ToFile(record.value(2).trimmed()), ToFile(record.value(3).trimmed())});
  }
  // Import only replaces the table's rows; nothing is written to the file until Save.
  SetRows(rows);
  return {};
}

std::string ArticlesEditor::ExportCsv(const QString& path) const {
  // The export has a fixed header, uses CRLF line ends, is written as UTF-8 and follows the
  // table's current order.
  QString text = QStringLiteral("code,description,price,department\r\n");
  for (const ArticleRow& row : Rows()) {
    text += CsvField(FromFile(row.code)) + QLatin1Char(',') + CsvField(FromFile(row.description)) +
            QLatin1Char(',') + CsvField(FromFile(row.price)) + QLatin1Char(',') +
            CsvField(FromFile(row.department)) + QStringLiteral("\r\n");
  }
  QFile file(path);
  // The first step that fails stops the chain, and errorString() reports that step.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
      !file.flush()) {
    return tr("cannot write %1: %2").arg(path, file.errorString()).toStdString();
  }
  return {};
}

void ArticlesEditor::Ask(const std::function<std::string()>& action) {
  if (const std::string problem = action(); !problem.empty()) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
  }
}

void ShowArticlesEditor(QWidget* parent, Till& till) {
  // The table is read again from the event loop, which runs between two passes of the register.
  auto* editor = new ArticlesEditor(parent, till.ShopFolder(), [&till] { till.ReloadArticles(); });
  // The dialog is not modal: show returns at once, and the dialog deletes itself when closed. till
  // is captured by reference, so it must outlive the dialog.
  editor->setAttribute(Qt::WA_DeleteOnClose);
  editor->show();
  editor->raise();
  editor->activateWindow();
}

}  // namespace tillview

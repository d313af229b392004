#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

#include "articles/article_rows.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace tillview {

class Till;

// The editor of the shop's article table ("art"): code, description, price and department a
// row, with sorting, search, adding, deleting, and import and export as CSV (UTF-8). Every row is
// judged by the program's own reader, its words beside it; the file stays in code page 1252, and
// the editor names the characters it cannot hold. Saving keeps the file's order, its blank lines
// and every line not edited byte for byte, and the previous file as "art.bak"; `saved` then runs,
// so that the running program takes the new table. Closing with unsaved changes asks first.
class ArticlesEditor : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(ArticlesEditor)

 public:
  ArticlesEditor(QWidget* parent, std::filesystem::path shopFolder, std::function<void()> saved);

  // The rows as they stand, in the table's order (its sorting included); each knows the row of
  // the file it was read from.
  std::vector<ArticleRow> Rows() const;
  // Adds an empty row at the end and starts editing its code.
  void AddRow();
  void DeleteSelectedRows();
  // Writes the file; says why it could not, or "".
  std::string Save();
  // Replaces the rows by those of a CSV file: a header row, then code, description, price,
  // department. Says why it could not, or "".
  std::string ImportCsv(const QString& file);
  std::string ExportCsv(const QString& file) const;

  QTableWidget* Table() const { return table_; }
  // Whether saving now would change the file.
  bool HasUnsavedChanges() const;
  // Asks, when there are unsaved changes, whether to save them, drop them or stay: Close, Escape
  // and the window's own close button all end here.
  void done(int result) override;

 private:
  void SetRows(const std::vector<ArticleRow>& rows);
  void Judge();
  void Filter(const QString& text);
  void Ask(const std::function<std::string()>& action);

  std::filesystem::path shopFolder_;
  std::function<void()> saved_;
  ArticleFile file_;
  QTableWidget* table_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* status_ = nullptr;
  bool judging_ = false;
};

// Opens the articles editor of the running program's shop folder; a saved table is read again
// between two passes of the register.
void ShowArticlesEditor(QWidget* parent, Till& till);

}  // namespace tillview

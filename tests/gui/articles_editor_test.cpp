// The articles editor driven as a user drives it: rows added and edited, a bad row with the
// reader's words beside it, a search, the save with its file bytes and art.bak, CSV out and in.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "gui/shop/articles_editor.h"
#include "patient_try.h"

namespace tillview::testing {
namespace {

// Column indices of the editor's table; kWords holds the reader's words about a row, empty when
// the row reads cleanly.
enum Column { kCode, kDescription, kPrice, kDepartment, kWords };

// A file that cannot be opened reads as "(missing)", so it differs from any expected bytes and
// shows up in the failure message.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// QVERIFY inside this void helper returns only from the helper, so a failed open still lets the
// test go on.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Fills cells from column 0 onward; a shorter list leaves the later columns as they were.
void Type(QTableWidget* table, int row, const QStringList& cells) {
  for (int column = 0; column < cells.size(); ++column) {
    table->item(row, column)->setText(cells[column]);
  }
}

// A row with no item in the words column counts as having no words.
QString Words(QTableWidget* table, int row) {
  const QTableWidgetItem* item = table->item(row, kWords);
  return item != nullptr ? item->text() : QString();
}

}  // namespace

class ArticlesEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void aRowIsAddedJudgedAndSavedInTheFilesFormat() {
    QTemporaryDir shop;
    const QByteArray before = "2001 LATTE INTERO 1500 2\r\n";
    Write(shop.filePath(QStringLiteral("art")), before);
    int saved = 0;
    ArticlesEditor editor(nullptr, shop.path().toStdString(), [&saved] { ++saved; });
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor, kPatienceMilliseconds));
    QTableWidget* table = editor.Table();
    // LATTE INTERO has 12 characters; the register takes 11, so the row is kept but warned about
    // as printing "LATTE INTER".
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(Words(table, 0), QStringLiteral("description \"LATTE INTERO\" is printed as \"LATTE "
                                             "INTER\" (the register takes 11 characters)"));

    editor.AddRow();
    Type(table, 1,
         {QStringLiteral("2003"), QStringLiteral("JAMÓN, 100G"), QStringLiteral("4200"),
          QStringLiteral("3")});
    QCOMPARE(Words(table, 1), QString());
    editor.AddRow();
    // Ł and Ś cannot be written in the file's one-byte encoding, so the reader's words show them
    // as "?"; Ó in the row above can be, as byte D3.
    Type(table, 2,
         {QStringLiteral("2004"), QStringLiteral("ŁOSOŚ"), QString(), QStringLiteral("3")});
    QVERIFY(Words(table, 2).startsWith(
        QStringLiteral("not code, description, price and department: 2004 ?OSO? 3")));
    const QLabel* status = editor.findChild<QLabel*>(QStringLiteral("ArticlesStatus"));
    // The status line lists the characters that cannot be saved.
    QVERIFY(status->text().contains(QStringLiteral("ŁŚ")));

    // Searching "jam" shows only the JAMÓN row, so the match ignores case, and both the LATTE row
    // and the bad row are hidden.
    editor.findChild<QLineEdit*>(QStringLiteral("ArticleSearch"))->setText(QStringLiteral("jam"));
    QVERIFY(table->isRowHidden(0));
    QVERIFY(!table->isRowHidden(1));
    QVERIFY(table->isRowHidden(2));
    editor.findChild<QLineEdit*>(QStringLiteral("ArticleSearch"))->clear();

    const QString artifacts = QStringLiteral(TILLVIEW_ARTIFACT_DIR);
    QDir().mkpath(artifacts);
    // The screenshot is saved for looking at by eye; only the save's success is checked.
    QVERIFY(editor.grab().save(artifacts + QStringLiteral("/articles_editor.png")));

    // The bad row is deleted before saving, since the file keeps only the two good rows.
    table->selectRow(2);
    editor.DeleteSelectedRows();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(editor.Save(), std::string());
    QCOMPARE(saved, 1);
    // The first line's bytes are kept as read; the new row, which contains a comma, is written in
    // quotes, with Ó as byte D3 and the file's CRLF ending.
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))),
             QByteArray("2001 LATTE INTERO 1500 2\r\n\"2003 JAM\xd3N, 100G 4200 3\"\r\n"));
    // art.bak holds the file exactly as it was before this save.
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art.bak"))), before);
  }

  // The view's sorting is the user's; the file keeps its own order and its blank line.
  void sortingLeavesTheFilesOwnOrder() {
    QTemporaryDir shop;
    const QByteArray before = "2002 PANE 800 1\n\n2001 LATTE 1500 2\n";
    Write(shop.filePath(QStringLiteral("art")), before);
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    // Sorting the view is not an edit: there is nothing unsaved, and saving leaves the bytes
    // unchanged.
    editor.Table()->sortByColumn(kCode, Qt::AscendingOrder);
    QVERIFY(!editor.HasUnsavedChanges());
    QCOMPARE(editor.Save(), std::string());
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))), before);
    const QTableWidgetItem* pane =
        editor.Table()->findItems(QStringLiteral("PANE"), Qt::MatchExactly)[0];
    // The row is found by its text, because after sorting PANE need not sit in row 0.
    editor.Table()->item(pane->row(), kPrice)->setText(QStringLiteral("900"));
    QCOMPARE(editor.Save(), std::string());
    // Only the price changes; the file keeps its order and its blank line.
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))),
             QByteArray("2002 PANE 900 1\n\n2001 LATTE 1500 2\n"));
  }

  // Close with an edit not saved asks; Cancel stays, Discard drops the edit and closes, and Save
  // writes it first. A first file says nothing of a previous one.
  void closingWithUnsavedChangesAsksFirst() {
    QTemporaryDir shop;
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor, kPatienceMilliseconds));
    editor.AddRow();
    Type(editor.Table(), 0,
         {QStringLiteral("2001"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1")});
    QVERIFY(editor.HasUnsavedChanges());
    // The box is answered from a zero timer, which runs inside the modal box's own event loop.
    // Cancel must leave the editor open, and Save must close it after writing.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Save}) {
      QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QStringLiteral("Save the changes to the articles?"));
        box->button(answer)->click();
      });
      QTest::keyClick(&editor, Qt::Key_Escape);
      QCOMPARE(editor.isVisible(), answer == QMessageBox::Cancel);
    }
    // With no file before, the saved row ends in a plain "\n" and no art.bak is made.
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))), QByteArray("2001 A 1 1\n"));
    QVERIFY(!QFile::exists(shop.filePath(QStringLiteral("art.bak"))));
    const QLabel* status = editor.findChild<QLabel*>(QStringLiteral("ArticlesStatus"));
    QVERIFY2(!status->text().contains(QStringLiteral("art.bak")), qPrintable(status->text()));

    ArticlesEditor again(nullptr, shop.path().toStdString(), nullptr);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again, kPatienceMilliseconds));
    // The second editor opens the file just saved; rejecting the dialog with this edit asks the
    // same question, and Discard closes it without writing.
    again.Table()->item(0, kPrice)->setText(QStringLiteral("2"));
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      box->button(QMessageBox::Discard)->click();
    });
    again.reject();
    QVERIFY(!again.isVisible());
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))), QByteArray("2001 A 1 1\n"));
  }

  // A price the register would ring otherwise stands out and is never saved.
  void aPriceThatRingsOtherwiseIsNotSaved() {
    QTemporaryDir shop;
    const QByteArray before = "2001 A 150 1\n";
    Write(shop.filePath(QStringLiteral("art")), before);
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    // The editor says a price of "1.50" would ring as 2 and refuses to save it, so the file keeps
    // its old bytes.
    editor.Table()->item(0, kPrice)->setText(QStringLiteral("1.50"));
    QVERIFY(Words(editor.Table(), 0).contains(QStringLiteral("rings as 2")));
    const std::string refusal = editor.Save();
    QVERIFY2(refusal.starts_with("Not saved: row 1 would ring another price"), refusal.c_str());
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))), before);
    editor.Table()->item(0, kPrice)->setText(QStringLiteral("160"));
    QCOMPARE(editor.Save(), std::string());
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))), QByteArray("2001 A 160 1\n"));
  }

  void csvGoesOutAndComesBackInUtf8() {
    QTemporaryDir shop;
    // The file is in the one-byte encoding, with a quoted row that contains a comma.
    Write(shop.filePath(QStringLiteral("art")),
          "\"2003 JAM\xd3N, 100 G 4200 3\"\n2001 CAF\xc9 90 1\n");
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    const QString csv = shop.filePath(QStringLiteral("articles.csv"));
    QCOMPARE(editor.ExportCsv(csv), std::string());
    // The CSV is UTF-8 with a header and CRLF line endings, and quotes only the description that
    // contains a comma.
    QCOMPARE(Bytes(csv), QStringLiteral("code,description,price,department\r\n2003,\"JAMÓN, 100 "
                                        "G\",4200,3\r\n2001,CAFÉ,90,1\r\n")
                             .toUtf8());

    // Importing into an editor on an empty file must give back exactly the rows that were
    // exported.
    Write(shop.filePath(QStringLiteral("art")), "");
    ArticlesEditor other(nullptr, shop.path().toStdString(), nullptr);
    QCOMPARE(other.ImportCsv(csv), std::string());
    QVERIFY(other.Rows() == editor.Rows());
  }

  void whatIsNoCsvFileIsRefusedAndChangesNothing() {
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("art")), "2001 A 1 1\n");
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    const QString binary = shop.filePath(QStringLiteral("binary.csv"));
    // The length is given explicitly so that the NUL byte and the two after it are written.
    Write(binary, QByteArray("code\0\x01\x02", 7));
    const QString big = shop.filePath(QStringLiteral("big.csv"));
    {
      QFile file(big);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // An 11 MiB file filled with zeros.
      QVERIFY(file.resize(11 * 1024 * 1024));
    }
    for (const QString& path :
         {binary, big, shop.filePath(QStringLiteral("missing.csv")), QStringLiteral("/dev/zero")}) {
      QVERIFY2(!editor.ImportCsv(path).empty(), qPrintable(path));
      QCOMPARE(editor.Table()->rowCount(), 1);
    }
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::ArticlesEditorTest)
#include "articles_editor_test.moc"

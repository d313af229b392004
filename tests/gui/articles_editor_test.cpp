// The articles editor driven as a user drives it: rows added and edited, a bad row with the
// reader's words beside it, a search, the save with its file bytes and art.bak, CSV out and in.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "gui/articles_editor.h"
#include "patient_try.h"

namespace tillview::testing {
namespace {

enum Column { kCode, kDescription, kPrice, kDepartment, kWords };

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

void Type(QTableWidget* table, int row, const QStringList& cells) {
  for (int column = 0; column < cells.size(); ++column) {
    table->item(row, column)->setText(cells[column]);
  }
}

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
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(Words(table, 0), QStringLiteral("description \"LATTE INTERO\" is printed as \"LATTE "
                                             "INTER\" (the register takes 11 characters)"));

    editor.AddRow();
    Type(table, 1,
         {QStringLiteral("2003"), QStringLiteral("JAMÓN, 100G"), QStringLiteral("4200"),
          QStringLiteral("3")});
    QCOMPARE(Words(table, 1), QString());
    editor.AddRow();
    Type(table, 2,
         {QStringLiteral("2004"), QStringLiteral("ŁOSOŚ"), QString(), QStringLiteral("3")});
    QVERIFY(Words(table, 2).startsWith(
        QStringLiteral("not code, description, price and department: 2004 ?OSO? 3")));
    const QLabel* status = editor.findChild<QLabel*>(QStringLiteral("ArticlesStatus"));
    QVERIFY(status->text().contains(QStringLiteral("ŁŚ")));

    editor.findChild<QLineEdit*>(QStringLiteral("ArticleSearch"))->setText(QStringLiteral("jam"));
    QVERIFY(table->isRowHidden(0));
    QVERIFY(!table->isRowHidden(1));
    QVERIFY(table->isRowHidden(2));
    editor.findChild<QLineEdit*>(QStringLiteral("ArticleSearch"))->clear();

    const QString artifacts = QStringLiteral(TILLVIEW_ARTIFACT_DIR);
    QDir().mkpath(artifacts);
    QVERIFY(editor.grab().save(artifacts + QStringLiteral("/articles_editor.png")));

    table->selectRow(2);
    editor.DeleteSelectedRows();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(editor.Save(), std::string());
    QCOMPARE(saved, 1);
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))),
             QByteArray("2001 LATTE INTERO 1500 2\r\n\"2003 JAM\xd3N, 100G 4200 3\"\r\n"));
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art.bak"))), before);
  }

  void sortingChangesTheOrderTheFileIsWrittenIn() {
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("art")), "2002 PANE 800 1\n2001 LATTE 1500 2\n");
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    editor.Table()->sortByColumn(kCode, Qt::AscendingOrder);
    QCOMPARE(editor.Save(), std::string());
    QCOMPARE(Bytes(shop.filePath(QStringLiteral("art"))),
             QByteArray("2001 LATTE 1500 2\n2002 PANE 800 1\n"));
  }

  void csvGoesOutAndComesBackInUtf8() {
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("art")),
          "\"2003 JAM\xd3N, 100 G 4200 3\"\n2001 CAF\xc9 90 1\n");
    ArticlesEditor editor(nullptr, shop.path().toStdString(), nullptr);
    const QString csv = shop.filePath(QStringLiteral("articles.csv"));
    QCOMPARE(editor.ExportCsv(csv), std::string());
    QCOMPARE(Bytes(csv), QStringLiteral("code,description,price,department\r\n2003,\"JAMÓN, 100 "
                                        "G\",4200,3\r\n2001,CAFÉ,90,1\r\n")
                             .toUtf8());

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
    Write(binary, QByteArray("code\0\x01\x02", 7));
    const QString big = shop.filePath(QStringLiteral("big.csv"));
    {
      QFile file(big);
      QVERIFY(file.open(QIODevice::WriteOnly));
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

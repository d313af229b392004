/*
 * Tests the journal window on a local journal of three shop days (2025-05-11 to 05-14) kept in a
 * temporary folder, sometimes with a Thursday of paid, open and demonstration sales added. Each
 * test reaches the window's parts only through their object names, then waits for its reading
 * thread with the patient macros or with AnswersDelivered before comparing what is shown. Expected
 * texts are amounts as the register prints them, with a dot between thousands. The Rome time zone
 * is set once, before any test, so that local days and hours match the stamps that At() gives.
 */
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include <fstream>

#include "gui/desktop/application_look.h"
#include "gui/journal/journal_access.h"
#include "gui/journal/journal_reports.h"
#include "gui/journal/journal_window.h"
#include "gui/journal/printing.h"
#include "gui/panel/panel_menu.h"
#include "journal/csv_export.h"
#include "journal/register_amount.h"
#include "journal/report_output.h"
#include "journal_fixture.h"
#include "panel_under_test.h"
#include "patient_try.h"
#include "pdf_text.h"
#include "shop_days.h"

namespace tillview::testing {
namespace {

// Compares a whole row at once: the item's text in each column it has, from left to right.
QStringList Row(const QTreeWidgetItem* item) {
  QStringList texts;
  for (int column = 0; column < item->columnCount(); ++column) {
    texts.append(item->text(column));
  }
  return texts;
}

// The words shown where a table's rows would be ("Reading...", or why they could not be read);
// empty while the rows are shown.
QString WordsIn(const QWidget& window, const char* table) {
  // Every table checked this way must sit in a stacked widget named after it plus "Place", beside
  // a label named after it plus "Words"; both are used unchecked.
  const auto* place = window.findChild<QStackedWidget*>(QString::fromLatin1(table) + "Place");
  const auto* words = window.findChild<QLabel*>(QString::fromLatin1(table) + "Words");
  // The label may still hold old text while the rows are shown, so its words count only while it
  // is the page on view.
  return place->currentWidget() == words ? words->text() : QString();
}

// Waits until the journal window has shown every answer, delivering its events alone: with the
// panel shown, the whole event loop would start the register's main loop, which in a test on a
// scripted register never returns.
bool AnswersDelivered(JournalWindow& window) {
  // Bounded by kPatience, so a read that never ends fails the test instead of hanging it; the
  // return says whether reading finished.
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (window.Reading() && std::chrono::steady_clock::now() < giveUp) {
    // Delivers only the events posted to the window itself, so events for the panel's main loop
    // stay queued.
    QCoreApplication::sendPostedEvents(&window);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !window.Reading();
}

QStringList Categories(const QChartView* view) {
  const auto axes = view->chart()->axes(Qt::Horizontal);
  // Empty when the chart has no horizontal axis, as on a day with no sales; otherwise the first
  // axis is taken to be a category axis.
  return axes.isEmpty() ? QStringList() : static_cast<QBarCategoryAxis*>(axes[0])->categories();
}

QList<qreal> Bars(const QChartView* view) {
  const auto series = view->chart()->series();
  if (series.isEmpty()) {
    return {};
  }
  // Only the first bar set of the first series is read; value(0) gives null when there is none,
  // and the loop's condition then yields an empty list.
  const QBarSet* bars = static_cast<QBarSeries*>(series[0])->barSets().value(0);
  QList<qreal> values;
  for (int i = 0; bars != nullptr && i < bars->count(); ++i) {
    values.append(bars->at(i));
  }
  return values;
}

// The rows of a table, each as its texts.
QList<QStringList> Rows(const QTreeWidget* table) {
  QList<QStringList> rows;
  for (int i = 0; i < table->topLevelItemCount(); ++i) {
    rows.append(Row(table->topLevelItem(i)));
  }
  return rows;
}

// Thursday of the same week as the recorded days: kSunday is 2025-05-11, kMonday 05-12, kWednesday
// 05-14.
constexpr journal::LocalDate kThursday{2025, 5, 15};

// Thursday: a sale of 1.850 paid in cash at 10:00, one of 900 at 11:00 left open, and one of
// 1.000 the demonstration rang and paid at 12:00.
void RecordPaidOpenAndDemonstrationSales(JournalUnderTest& till) {
  // Each sale is a header line, one item line and, only when paid, a cash tender for the full
  // amount, all stamped at the same minute; the demonstration flag goes on every line of the sale.
  const auto sale = [&](int hour, std::int16_t department, const char* item, std::int32_t amount,
                        bool paid, bool demonstration) {
    // Sets the journal's clock, so that each of this sale's lines is stamped at `hour`:00 on
    // Thursday.
    till.now = At(kThursday, hour, 0);
    till.Record({'h',
                 "     TILLVIEW SHOP",
                 AmountUse::kNone,
                 0,
                 {},
                 0,
                 0,
                 LineOperation::kOther,
                 PaymentKind::kNone,
                 demonstration});
    till.Record({'b', item, AmountUse::kSale, amount, department, amount, 0, LineOperation::kItem,
                 PaymentKind::kNone, demonstration});
    // Leaving out the tender keeps the sale open: the receipts table marks it "open" and the
    // report lists it apart as "Receipt 6 at 11:00:00".
    if (paid) {
      till.Record({'d',
                   "CASH",
                   AmountUse::kTender,
                   amount,
                   {},
                   0,
                   0,
                   LineOperation::kPayment,
                   PaymentKind::kCash,
                   demonstration});
    }
  };
  // Worked: only this sale is both paid and not a demonstration, so Thursday's figures are 1
  // receipt totalling 1.850, in department 1 and hour 10.
  sale(10, 1, "BREAD            1.850", 1850, true, false);
  sale(11, 2, "MILK               900", 900, false, false);
  sale(12, 1, "BREAD            1.000", 1000, true, true);
}

// A journal of three shop days in Rome and the window on it.
struct WindowOnThreeDays {
  // Members are built in their declared order (folder, till, window), so the till's folder exists
  // before the window is given its file; the days are recorded only after the window exists.
  WindowOnThreeDays() : till(folder.path().toStdString()), window(till.File()) {
    RecordThreeShopDays(till, true);
  }
  template <class Widget>
  Widget* Find(const char* name) const {
    // With an empty name, findChild matches a child of that type whatever its name, which is how
    // Find<QTabWidget>("") returns the window's tab widget.
    return window.findChild<Widget*>(QString::fromLatin1(name));
  }
  QTreeWidget* Receipts() const { return Find<QTreeWidget>("Receipts"); }
  QString LinesShown() const { return Find<QPlainTextEdit>("ReceiptLines")->toPlainText(); }

  QTemporaryDir folder;
  JournalUnderTest till;
  JournalWindow window;
};

// Clicks the button `name` of the window and saves to `file` in the file dialog it opens.
bool SaveThroughDialog(const WindowOnThreeDays& shop, const char* name, const QString& file) {
  // The click must return while the dialog is still open, so the window has to show it without a
  // blocking loop of its own; the visible one is then looked for.
  shop.Find<QPushButton>(name)->click();
  for (QFileDialog* dialog : shop.window.findChildren<QFileDialog*>()) {
    if (dialog->isVisible()) {
      dialog->selectFile(file);
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it; the dialog's own runs
      return true;
    }
  }
  // No visible dialog: the button was disabled or opened nothing.
  return false;
}

bool Holds(const std::string& text, const char* pattern) {
  // Searches anywhere in the text; a leading ^ in the pattern ties it to the start of the whole
  // text.
  return std::regex_search(text, std::regex(pattern));
}

}  // namespace

// Each test builds its own journal and window, so nothing read or kept carries over from one test
// to the next, except what goes to the user's settings.
class JournalWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ApplyApplicationLook(*qApp);
    // Must come before the first window or journal is made: local dates and the shown hh:mm:ss are
    // worked out in this zone.
    qputenv("TZ", "Europe/Rome");
    // Makes the C library's time functions take up the changed TZ.
    tzset();
  }

  // The window opens within the free area of its screen (the offscreen screen is smaller than
  // the window's usual size), and Escape closes it wherever the focus is.
  void fitsItsScreenAndEscapeClosesIt() {
    WindowOnThreeDays shop;
    shop.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shop.window, kPatienceMilliseconds));
    // The available geometry leaves out the screen's reserved edges, so the whole window, frame
    // included, must fit inside it.
    const QRect free = shop.window.screen()->availableGeometry();
    QVERIFY(free.contains(shop.window.geometry()));
    // Any line edit will do; the focus is put inside a child so that Escape is tested away from
    // the window itself.
    QLineEdit* search = shop.window.findChild<QLineEdit*>();
    QVERIFY(search != nullptr);
    search->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    PATIENT_TRY_VERIFY(!shop.window.isVisible());
  }

  void showsTheReceiptsOfADayAndTheLinesOfTheChosenOne() {
    WindowOnThreeDays shop;
    shop.window.ShowDay(kMonday);
    QTreeWidget* receipts = shop.Receipts();
    // Patient, because the rows arrive from the reading thread.
    PATIENT_TRY_COMPARE(receipts->topLevelItemCount(), 2);
    // Worked: in the last column receipt 3 gives 5.000 − 4.000 = 1.000 and receipt 2, paid
    // exactly, gives 0.
    QCOMPARE(Row(receipts->topLevelItem(0)),
             QStringList({"2", "09:10:00", "09:10:00", "1.620", "1.620", "0"}));
    QCOMPARE(Row(receipts->topLevelItem(1)),
             QStringList({"3", "11:40:00", "11:40:00", "4.000", "5.000", "1.000"}));
    // The latest receipt is shown first, as the register printed it.
    QCOMPARE(receipts->currentItem(), receipts->topLevelItem(1));
    // Lines are joined by newlines with none after the last, in the order they were recorded.
    PATIENT_TRY_COMPARE(shop.LinesShown(),
                        QStringLiteral("     TILLVIEW SHOP\nBREAD, \"RYE\"     2.500\n"
                                       "coffee           1.500\nTOTAL            4.000\n"
                                       "CASH             5.000"));
    receipts->setCurrentItem(receipts->topLevelItem(0));
    PATIENT_TRY_VERIFY(shop.LinesShown().contains(QStringLiteral("CAF\u00C9 LATTE      1.800")));
    // A fixed-width face, so the receipt's text columns line up as printed.
    QCOMPARE(shop.Find<QPlainTextEdit>("ReceiptLines")->font().family(),
             QStringLiteral("Liberation Mono"));
  }

  void searchFindsLinesAcrossDaysAndOpensTheirReceipt() {
    WindowOnThreeDays shop;
    shop.window.ShowDay(kWednesday);
    // Searching from Wednesday still finds lines on earlier days, the latest first: Monday's
    // receipt 3, then Sunday's receipt 1.
    shop.Find<QLineEdit>("SearchText")->setText(QStringLiteral("COFFEE"));
    QTest::keyClick(shop.Find<QLineEdit>("SearchText"), Qt::Key_Return);
    QTreeWidget* hits = shop.Find<QTreeWidget>("SearchHits");
    PATIENT_TRY_COMPARE(hits->topLevelItemCount(), 2);
    QCOMPARE(Row(hits->topLevelItem(0)),
             QStringList({"2025-05-12", "11:40:00", "3", "coffee           1.500", "1.500"}));
    QCOMPARE(Row(hits->topLevelItem(1)).mid(0, 3), QStringList({"2025-05-11", "18:30:00", "1"}));
    // Emitting itemActivated stands in for a double click: the window moves to the hit's day,
    // selects its receipt and goes back to the first tab.
    emit hits->itemActivated(hits->topLevelItem(1), 0);
    QCOMPARE(shop.window.Day(), kSunday);
    PATIENT_TRY_VERIFY(!shop.window.Reading());
    QCOMPARE(shop.Receipts()->currentItem()->text(0), QStringLiteral("1"));
    QCOMPARE(shop.Find<QTabWidget>("")->currentIndex(), 0);

    // A lower-case search finds the upper-case line, the accented letter included, and "COFFEE"
    // did not match that line.
    shop.Find<QLineEdit>("SearchText")->setText(QStringLiteral("caf\u00E9"));
    QTest::keyClick(shop.Find<QLineEdit>("SearchText"), Qt::Key_Return);
    PATIENT_TRY_COMPARE(hits->topLevelItemCount(), 1);
    QCOMPARE(hits->topLevelItem(0)->text(3), QStringLiteral("CAF\u00C9 LATTE      1.800"));
  }

  void summaryChartsTheDayByDepartmentAndHour() {
    WindowOnThreeDays shop;
    shop.window.ShowDay(kMonday);
    PATIENT_TRY_COMPARE(shop.Find<QLabel>("DayTotals")->text(),
                        QStringLiteral("2025-05-12: 2 receipts, total 5.620"));
    const QChartView* departments = shop.Find<QChartView>("DepartmentChart");
    // The departments as the reports count them: the 10 % off the café latte is department 1's.
    QCOMPARE(Categories(departments), QStringList({"1", "3"}));
    // Worked: department 1 holds receipt 2's 1.620 plus the coffee's 1.500 = 3.120, department 3
    // the rye bread's 2.500; together 5.620, the day's total.
    QCOMPARE(Bars(departments), QList<qreal>({3120, 2500}));
    // Beside each chart, its values as the register prints amounts.
    QCOMPARE(Rows(shop.Find<QTreeWidget>("DepartmentValues")),
             QList<QStringList>({{"1", "3.120"}, {"3", "2.500"}}));
    const QChartView* hours = shop.Find<QChartView>("HourChart");
    // Hours run from the first sale to the last (09:10 and 11:40), with the empty hour between
    // shown as 0.
    QCOMPARE(Categories(hours), QStringList({"09", "10", "11"}));
    QCOMPARE(Bars(hours), QList<qreal>({1620, 0, 4000}));
    QCOMPARE(Rows(shop.Find<QTreeWidget>("HourValues")),
             QList<QStringList>({{"09", "1.620"}, {"10", "0"}, {"11", "4.000"}}));
    shop.window.ShowDay(kTuesday);
    PATIENT_TRY_COMPARE(shop.Find<QLabel>("DayTotals")->text(),
                        QStringLiteral("2025-05-13: 0 receipts, total 0"));
    // A day with no receipts leaves the chart with no series or no values.
    QCOMPARE(Bars(departments), QList<qreal>());
  }

  // A shop that counts cents in euros: every amount the window shows is money as the language
  // writes it, no figure of the day's tables is cut at their edge, and the report is offered in
  // the documents folder under a name that says what it is, never in the shop folder.
  void showsTheShopsMoneyWholeAndOffersFilesInTheDocumentsFolder() {
    QTemporaryDir folder;
    JournalUnderTest till(folder.path().toStdString());
    RecordThreeShopDays(till, true);
    RecordPaidOpenAndDemonstrationSales(till);
    // Written before the window is built. Worked: 5620 with two decimals is €56.20, and department
    // 1's 3120 is €31.20.
    std::ofstream(folder.filePath(QStringLiteral("tillview.conf")).toStdString())
        << "money decimals = 2\ncurrency = EUR\n";
    JournalWindow window(till.File());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMilliseconds));
    // A later tab is made current and the window shown, so the day's tables get their real size
    // before their columns are measured.
    window.findChild<QTabWidget*>()->setCurrentIndex(1);
    window.ShowDay(kMonday);
    PATIENT_TRY_COMPARE(window.findChild<QLabel*>(QStringLiteral("DayTotals"))->text(),
                        QStringLiteral("2025-05-12: 2 receipts, total \u20AC56.20"));
    QCOMPARE(Rows(window.findChild<QTreeWidget*>(QStringLiteral("DepartmentValues"))),
             QList<QStringList>({{"1", "\u20AC31.20"}, {"3", "\u20AC25.00"}}));
    // Lets the layout settle before header positions are read.
    QApplication::processEvents();
    for (const char* name : {"DepartmentValues", "HourValues"}) {
      const auto* table = window.findChild<QTreeWidget*>(QString::fromLatin1(name));
      const QHeaderView* header = table->header();
      // Right edge of the amount column in viewport coordinates; past the viewport's width the
      // figure would be cut.
      const int amountEnd = header->sectionViewportPosition(1) + header->sectionSize(1);
      QVERIFY2(amountEnd <= table->viewport()->width(),
               qPrintable(QStringLiteral("%1: %2 past %3")
                              .arg(QString::fromLatin1(name))
                              .arg(amountEnd)
                              .arg(table->viewport()->width())));
    }

    // The tab holding the report's period, date and save buttons.
    window.findChild<QTabWidget*>()->setCurrentIndex(3);
    window.findChild<QComboBox*>(QStringLiteral("ReportPeriod"))
        ->setCurrentIndex(static_cast<int>(ReportPeriod::kDay));
    window.findChild<QDateEdit*>(QStringLiteral("ReportFrom"))->setDate(QDate(2025, 5, 15));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("SaveReportPdf"));
    // Saving is offered only once the report has been read.
    PATIENT_TRY_VERIFY(save->isEnabled());
    QCOMPARE(Rows(window.findChild<QTreeWidget*>(QStringLiteral("OpenSales"))),
             QList<QStringList>({{"Receipt 6 at 11:00:00", "\u20AC9.00"}}));
    save->click();
    QFileDialog* dialog = nullptr;
    for (QFileDialog* shown : window.findChildren<QFileDialog*>()) {
      // Keeps the last visible dialog found among the window's children.
      dialog = shown->isVisible() ? shown : dialog;
    }
    QVERIFY(dialog != nullptr);
    // The name comes from the report's first day, and the folder from InDocumentsFolder; "x" only
    // serves to get that folder.
    const QString offered = dialog->selectedFiles().value(0);
    QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("report-2025-05-15.pdf"));
    QCOMPARE(QFileInfo(offered).absolutePath(),
             QFileInfo(InDocumentsFolder(QStringLiteral("x"))).absolutePath());
    QVERIFY2(!offered.startsWith(folder.path()), qPrintable(offered));
    // Rejected, so no file is written.
    dialog->reject();

    // Printed to a file, the report is offered under the same name, not the dialog's title.
    window.findChild<QPushButton*>(QStringLiteral("PrintReport"))->click();
    auto* printDialog = window.findChild<QPrintDialog*>();
    QVERIFY(printDialog != nullptr);
    // The print dialog's file field, found by its object name "filename".
    auto* printFile = printDialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    QVERIFY(printFile != nullptr);
    QCOMPARE(printFile->text(), InDocumentsFolder(QStringLiteral("report-2025-05-15.pdf")));
    printDialog->reject();
  }

  // Only paid sales count in the day's figures: the open sale and the demonstration's are left
  // out, and the open one is marked open in the receipts.
  void summaryCountsOnlyPaidSales() {
    WindowOnThreeDays shop;
    RecordPaidOpenAndDemonstrationSales(shop.till);
    shop.window.ShowDay(kThursday);
    PATIENT_TRY_COMPARE(shop.Find<QLabel>("DayTotals")->text(),
                        QStringLiteral("2025-05-15: 1 receipts, total 1.850"));
    QCOMPARE(Rows(shop.Find<QTreeWidget>("DepartmentValues")),
             QList<QStringList>({{"1", "1.850"}}));
    QCOMPARE(Rows(shop.Find<QTreeWidget>("HourValues")), QList<QStringList>({{"10", "1.850"}}));
    QTreeWidget* receipts = shop.Receipts();
    // The receipts table lists all three, the demonstration and the open one too; columns 2 and 3
    // hold the end time, or "open", and the total.
    QCOMPARE(receipts->topLevelItemCount(), 3);
    QCOMPARE(Row(receipts->topLevelItem(0)).mid(2, 2), QStringList({"10:00:00", "1.850"}));
    QCOMPARE(Row(receipts->topLevelItem(1)).mid(2, 2), QStringList({"open", "900"}));
    QCOMPARE(Row(receipts->topLevelItem(2)).mid(2, 2), QStringList({"12:00:00", "1.000"}));
  }

  // Thursday's report: the paid sale alone is a sale, the open one is listed apart and the
  // demonstration's left out; Wednesday's open sale is the period before's. Every figure is the
  // period report's own, its amounts as the register prints them.
  void reportsTabShowsTheFiguresOfThePeriodChosen() {
    WindowOnThreeDays shop;
    RecordPaidOpenAndDemonstrationSales(shop.till);
    shop.Find<QComboBox>("ReportPeriod")->setCurrentIndex(static_cast<int>(ReportPeriod::kDay));
    shop.Find<QDateEdit>("ReportFrom")->setDate(QDate(2025, 5, 15));
    // Checked before any event is handled: the report's place shows the reading words at once.
    QCOMPARE(WordsIn(shop.window, "Report"), QStringLiteral("Reading\u2026"));
    PATIENT_TRY_COMPARE(WordsIn(shop.window, "Report"), QString());
    // Waits for every answer, so no late one changes the tables while they are read below.
    QVERIFY(AnswersDelivered(shop.window));
    QCOMPARE(shop.Find<QLabel>("ReportHeading")->text(),
             QStringLiteral("Thursday 2025-05-15, beside Wednesday 2025-05-14"));

    journal::JournalReader reader;
    std::string problem;
    // The expected figures come from the journal's own report functions on the same file, so the
    // table is compared with the period report row for row, whatever rows it has.
    QVERIFY(reader.Open(shop.till.File(), problem));
    QList<QStringList> expected;
    for (const journal::ReportRow& row :
         journal::ReportRowsToRead(journal::ReadPeriodReport(reader, kThursday, kThursday))) {
      // Open sales have their own table (OpenSales) rather than rows among the figures.
      if (row.section != "open_sale") {
        expected.append({QString::fromStdString(row.label), QString::number(row.figure.count),
                         QString::fromStdString(journal::RegisterAmount(row.figure.amount)),
                         QString::number(row.before.count),
                         QString::fromStdString(journal::RegisterAmount(row.before.amount))});
      }
    }
    const QTreeWidget* figures = shop.Find<QTreeWidget>("ReportFigures");
    QList<QStringList> shown;
    // Flattens the sections' child rows in order; section titles are not compared.
    for (int section = 0; section < figures->topLevelItemCount(); ++section) {
      for (int row = 0; row < figures->topLevelItem(section)->childCount(); ++row) {
        shown.append(Row(figures->topLevelItem(section)->child(row)));
      }
    }
    QCOMPARE(shown, expected);
    QCOMPARE(figures->topLevelItem(0)->text(0), QStringLiteral("Receipts"));
    // Hours and weekdays are shown only where something was sold, in the day or the one before.
    for (int section = 0; section < figures->topLevelItemCount(); ++section) {
      const QTreeWidgetItem* title = figures->topLevelItem(section);
      if (title->text(0) == QStringLiteral("Sales by hour")) {
        // Only bounds are checked, not which hours appear.
        QVERIFY2(title->childCount() > 0 && title->childCount() < 4,
                 qPrintable(QString::number(title->childCount())));
      }
      if (title->text(0) == QStringLiteral("Sales by weekday")) {
        QCOMPARE(title->child(0)->text(0), QStringLiteral("Thursday"));
        QCOMPARE(title->childCount(), 1);
      }
    }
    // Worked: 1 paid sale of 1.850 against none on Wednesday; 900 left open today against
    // Wednesday's 400; the demonstration's 1.000 is counted only in its own row; cash is 1.850 as
    // no change was given.
    QCOMPARE(shown.mid(0, 5),
             QList<QStringList>({
                 {"Sales paid", "1", "1.850", "0", "0"},
                 {"Sales left open", "1", "900", "1", "400"},
                 {"Sales broken off (register lost or changed)", "0", "0", "0", "0"},
                 {"Demonstration (left out)", "1", "1.000", "0", "0"},
                 {"Cash (TOT), net of change", "1", "1.850", "0", "0"},
             }));
    QCOMPARE(Rows(shop.Find<QTreeWidget>("OpenSales")),
             QList<QStringList>({{"Receipt 6 at 11:00:00", "900"}}));
  }

  // Thursday's report saved as PDF, and a copy of its paid sale: the text in each holds the
  // figures as the register prints them; the copy holds the receipt's lines, time and mark. A
  // printer writes what the PDF holds, and a file that cannot be written says why.
  void reportAndReceiptCopyAreSavedAsPdf() {
    WindowOnThreeDays shop;
    RecordPaidOpenAndDemonstrationSales(shop.till);
    // Disabled until a report has been read.
    QVERIFY(!shop.Find<QPushButton>("SaveReportPdf")->isEnabled());
    shop.Find<QComboBox>("ReportPeriod")->setCurrentIndex(static_cast<int>(ReportPeriod::kDay));
    shop.Find<QDateEdit>("ReportFrom")->setDate(QDate(2025, 5, 15));
    PATIENT_TRY_VERIFY(shop.Find<QPushButton>("SaveReportPdf")->isEnabled());
    const QString reportFile = shop.folder.filePath(QStringLiteral("report.pdf"));
    QVERIFY(SaveThroughDialog(shop, "SaveReportPdf", reportFile));
    QCOMPARE(shop.Find<QLabel>("JournalStatus")->text(),
             QStringLiteral("Saved as %1.").arg(reportFile));
    // In the patterns, " +" takes any run of spaces between columns and "\n" ends each row.
    const std::string report = PdfText(reportFile.toStdString());
    QVERIFY2(Holds(report, "Report of Thursday 2025-05-15\\s+beside Wednesday 2025-05-14"),
             report.c_str());
    QVERIFY2(Holds(report, "Sales paid +1 +1\\.850 +0 +0\n"), report.c_str());
    QVERIFY(Holds(report, "Sales left open +1 +900 +1 +400\n"));
    QVERIFY(Holds(report, "Cash \\(TOT\\), net of change +1 +1\\.850 +0 +0\n"));
    QVERIFY(Holds(report, "Receipt 6 at 11:00:00 +900\n"));

    shop.window.ShowDay(kThursday);
    PATIENT_TRY_COMPARE(shop.Receipts()->topLevelItemCount(), 3);
    shop.Receipts()->setCurrentItem(shop.Receipts()->topLevelItem(0));
    // The tender line shows "CASH" alone, as it was recorded without an amount.
    PATIENT_TRY_COMPARE(shop.LinesShown(),
                        QStringLiteral("     TILLVIEW SHOP\nBREAD            1.850\nCASH"));
    const QString copyFile = shop.folder.filePath(QStringLiteral("copy.pdf"));
    QVERIFY(SaveThroughDialog(shop, "SaveReceiptPdf", copyFile));
    const std::string copy = PdfText(copyFile.toStdString());
    QVERIFY2(Holds(copy,
                   "^\\s*COPY\\s+Receipt 5\\s+2025-05-15 10:00:00 to 10:00:00\\s+"
                   "TILLVIEW SHOP\\s+BREAD +1\\.850\\s+CASH\\s+COPY\\s"),
             copy.c_str());

    // A receipt made by hand, not read from the journal, with a till name so the heading shows it.
    journal::ReceiptRow receipt;
    receipt.number = 5;
    receipt.till = "front desk";
    receipt.startedAt = At(kThursday, 10, 0);
    receipt.endedAt = receipt.startedAt;
    journal::LineRow line;
    line.text = "CAF\xC9            1.850";
    const std::unique_ptr<QTextDocument> document = ReceiptCopyDocument(receipt, {line});
    // A PDF printer stands in for paper, so what PrintOn writes can be read back as text.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = shop.folder.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    PrintOn(*document, printer);
    const std::string paper = PdfText(printed.toStdString());
    QVERIFY2(Holds(paper, "Receipt 5, till front desk\\s+2025-05-15 10:00:00"), paper.c_str());
    QVERIFY2(Holds(paper, "CAF\u00C9 +1\\.850"), paper.c_str());

    QString problem;
    const QString nowhere = shop.folder.filePath(QStringLiteral("no-such-folder/copy.pdf"));
    // A file in a folder that does not exist cannot be written; `problem` takes the path and the
    // system's reason.
    QVERIFY(!SaveAsPdf(*document, nowhere, problem));
    QCOMPARE(problem, QStringLiteral("cannot write %1: No such file or directory").arg(nowhere));
  }

  // A sale paid while the report of its day is open: the report reads again by itself, as the
  // receipts do, and keeps its figures shown until the new ones come.
  void reportReadsAgainWhenNewLinesArrive() {
    WindowOnThreeDays shop;
    RecordPaidOpenAndDemonstrationSales(shop.till);
    auto* tabs = shop.Find<QTabWidget>("");
    // The tab is looked up by its text rather than its index.
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (tabs->tabText(tab) == QStringLiteral("Reports")) {
        tabs->setCurrentIndex(tab);
      }
    }
    shop.Find<QComboBox>("ReportPeriod")->setCurrentIndex(static_cast<int>(ReportPeriod::kDay));
    shop.Find<QDateEdit>("ReportFrom")->setDate(QDate(2025, 5, 15));
    const QTreeWidget* figures = shop.Find<QTreeWidget>("ReportFigures");
    // The first row of the first section, or an empty list while the report is not shown yet.
    const auto paid = [figures] {
      const QTreeWidgetItem* receipts = figures->topLevelItem(0);
      return receipts != nullptr ? Row(receipts->child(0)) : QStringList();
    };
    PATIENT_TRY_COMPARE(paid(), QStringList({"Sales paid", "1", "1.850", "0", "0"}));
    // The first read must be over, so the refresh below starts a new one rather than meeting one
    // already under way.
    QVERIFY(AnswersDelivered(shop.window));

    // A new paid sale of 600 at 13:00, in department 2.
    shop.till.now = At(kThursday, 13, 0);
    shop.till.Line('h', "     TILLVIEW SHOP");
    shop.till.Record({'b', "TEA                600", AmountUse::kSale, 600, 2, 600, 0,
                      LineOperation::kItem, PaymentKind::kNone, false});
    shop.till.Record({'d',
                      "CASH               600",
                      AmountUse::kTender,
                      600,
                      {},
                      0,
                      0,
                      LineOperation::kPayment,
                      PaymentKind::kCash,
                      false});
    // The file has grown, so the window reads again, the report included.
    shop.window.RefreshIfChanged();
    // Worked: 1.850 + 600 = 2.450 over 2 paid sales, while Wednesday's column stays 0.
    PATIENT_TRY_COMPARE(paid(), QStringList({"Sales paid", "2", "2.450", "0", "0"}));
    QCOMPARE(WordsIn(shop.window, "Report"), QString());
    QVERIFY(shop.Find<QPushButton>("SaveReportPdf")->isEnabled());
  }

  // The days of each period the report can be of.
  void reportPeriodsRunOverTheirDays() {
    using journal::LocalDate;
    // Each case gives the period chosen, the two dates set, and the first and last day that must
    // come out.
    struct Case {
      ReportPeriod kind;
      LocalDate from;
      LocalDate to;
      LocalDate first;
      LocalDate last;
    };
    // A fixed today, used only by kToday, so the case does not depend on the day the test runs.
    const LocalDate today{2025, 6, 3};
    // Worked: Thursday 05-15's week runs from Monday 12 to Sunday 18, and Sunday 11's from Monday
    // 5, so weeks start on Monday; February 2024 ends on the 29th; a range given backwards comes
    // out in order.
    const Case cases[] = {
        {ReportPeriod::kToday, kMonday, kMonday, today, today},
        {ReportPeriod::kDay, kThursday, kMonday, kThursday, kThursday},
        {ReportPeriod::kWeek, kThursday, kThursday, kMonday, {2025, 5, 18}},
        {ReportPeriod::kWeek, kSunday, kSunday, {2025, 5, 5}, kSunday},
        {ReportPeriod::kMonth, kThursday, kThursday, {2025, 5, 1}, {2025, 5, 31}},
        {ReportPeriod::kMonth, {2024, 12, 9}, kMonday, {2024, 12, 1}, {2024, 12, 31}},
        {ReportPeriod::kMonth, {2024, 2, 9}, kMonday, {2024, 2, 1}, {2024, 2, 29}},
        {ReportPeriod::kRange, kSunday, kThursday, kSunday, kThursday},
        {ReportPeriod::kRange, kThursday, kSunday, kSunday, kThursday},
    };
    for (const Case& row : cases) {
      const auto [first, last] = DaysOfPeriod(row.kind, row.from, row.to, today);
      QCOMPARE(first, row.first);
      QCOMPARE(last, row.last);
    }
  }

  void stepsToTheDaysWithLines() {
    WindowOnThreeDays shop;
    shop.window.ShowDay(kMonday);
    // Tuesday has no lines, so the step goes straight on to Wednesday.
    QTest::mouseClick(shop.Find<QPushButton>("LaterDay"), Qt::LeftButton);
    PATIENT_TRY_COMPARE(shop.window.Day(), kWednesday);
    QCOMPARE(shop.Find<QDateEdit>("Day")->date(), QDate(2025, 5, 14));
    QTest::mouseClick(shop.Find<QPushButton>("LaterDay"), Qt::LeftButton);
    // At the last day with lines a later step leaves the day where it is.
    PATIENT_TRY_VERIFY(!shop.window.Reading());
    QCOMPARE(shop.window.Day(), kWednesday);
    QTest::mouseClick(shop.Find<QPushButton>("EarlierDay"), Qt::LeftButton);
    PATIENT_TRY_COMPARE(shop.window.Day(), kMonday);
    // Setting the date edit changes the window's day at once; its receipts follow from the reading
    // thread.
    shop.Find<QDateEdit>("Day")->setDate(QDate(2025, 5, 11));
    QCOMPARE(shop.window.Day(), kSunday);
    PATIENT_TRY_COMPARE(shop.Receipts()->topLevelItemCount(), 1);
    shop.window.ShowLatestDay();  // nothing today: the last day of the journal
    PATIENT_TRY_COMPARE(shop.window.Day(), kWednesday);
  }

  void readsAgainWhenTheJournalGrows() {
    QTemporaryDir folder;
    // The folder is empty: the window is given a journal file that does not exist yet.
    JournalWindow window(std::filesystem::path(folder.path().toStdString()) / "journal.sqlite");
    window.ShowDay(kMonday);
    const QLabel* foot = window.findChild<QLabel*>(QStringLiteral("JournalStatus"));
    PATIENT_TRY_VERIFY(foot->text().contains(QStringLiteral("there is no journal")));
    // Said where the receipts would be, too.
    QCOMPARE(WordsIn(window, "Receipts"),
             QStringLiteral("The journal could not be read: ") + foot->text());

    // The journal is made only after the window, which finds it on its next refresh.
    JournalUnderTest till(folder.path().toStdString());
    RecordThreeShopDays(till, true);
    window.RefreshIfChanged();
    QTreeWidget* receipts = window.findChild<QTreeWidget*>(QStringLiteral("Receipts"));
    PATIENT_TRY_COMPARE(receipts->topLevelItemCount(), 2);
    QVERIFY(foot->text().isEmpty());
    QCOMPARE(WordsIn(window, "Receipts"), QString());

    till.now = At(kMonday, 12, 5);
    // A new header line at 12:05 starts a third Monday receipt.
    till.Line('h', "     TILLVIEW SHOP");
    window.RefreshIfChanged();
    PATIENT_TRY_COMPARE(receipts->topLevelItemCount(), 3);

    // A status set from outside stays on the foot through the window's next read.
    window.SetJournalStatus(QStringLiteral("The disk is full."));
    QCOMPARE(foot->text(), QStringLiteral("The disk is full."));
    PATIENT_TRY_VERIFY(!window.Reading());
    QCOMPARE(foot->text(), QStringLiteral("The disk is full."));
    QCOMPARE(receipts->topLevelItemCount(), 3);
  }

  void exportWritesTheDaysChosen() {
    WindowOnThreeDays shop;
    shop.window.ShowDay(kMonday);
    shop.Find<QDateEdit>("ExportFrom")->setDate(QDate(2025, 5, 11));
    shop.Find<QDateEdit>("ExportTo")->setDate(QDate(2025, 5, 12));
    const QString file = shop.folder.filePath(QStringLiteral("export.csv"));
    shop.window.ExportTo(file);
    const QLabel* foot = shop.Find<QLabel>("JournalStatus");
    PATIENT_TRY_COMPARE(foot->text(), QStringLiteral("Exported to %1.").arg(file));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    std::ostringstream expected;
    std::string problem;
    // The expected bytes come from the journal library's own CSV export of Sunday to Monday, so
    // the window must write exactly those.
    QVERIFY(journal::ExportShopJournalCsv(shop.till.folder, kSunday, kMonday, expected, problem));
    QCOMPARE(written.readAll().toStdString(), expected.str());
    // A file in a folder that does not exist gives the failure words on the foot.
    const QString missing = shop.folder.filePath(QStringLiteral("missing/export.csv"));
    shop.window.ExportTo(missing);
    PATIENT_TRY_COMPARE(foot->text(), QStringLiteral("Could not write %1.").arg(missing));

    // The journal itself, by whatever name, is never an export's file.
    const QString journal = QString::fromStdString(shop.till.File().string());
    // An unchanged size afterwards shows nothing was written over the journal.
    const auto before = std::filesystem::file_size(shop.till.File());
    shop.window.ExportTo(journal);
    QCOMPARE(foot->text(), QStringLiteral("Could not export to %1: will not write over %1: it is "
                                          "the shop's journal")
                               .arg(journal));
    QCOMPARE(std::filesystem::file_size(shop.till.File()), before);
  }

  // Verify walks the chain on the reading thread: a whole journal says so, with its rows; a row
  // changed behind the program's back is named; a window opened later says when the chain was
  // last verified and how it stood (the user's settings in a folder of the test's own).
  void verifyWalksTheChainAndIsRemembered() {
    QTemporaryDir config;
    // The user's settings go to this temporary folder, so what is kept from verifying starts empty
    // and touches no real settings.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    WindowOnThreeDays shop;
    auto* verify = shop.Find<QPushButton>("VerifyChain");
    const QLabel* verified = shop.Find<QLabel>("ChainVerified");
    QCOMPARE(verified->text(), QStringLiteral("The chain has not been verified here yet."));
    QTest::mouseClick(verify, Qt::LeftButton);
    QVERIFY(AnswersDelivered(shop.window));
    // 17 rows, seq 1 to 17, make up the three recorded days.
    QVERIFY2(verified->text().endsWith(
                 QStringLiteral(": the chain is whole (17 rows, seq 1..17; the chain is whole "
                                "from seq 1).")),
             qPrintable(verified->text()));
    {
      journal::Connection connection;
      // The file is changed directly, past the program; the block closes the connection before
      // verifying again.
      QCOMPARE(connection.Open(shop.till.File(), SQLITE_OPEN_READWRITE), SQLITE_OK);
      // The trigger is dropped in the same statement, before the update.
      QCOMPARE(connection.Execute("DROP TRIGGER line_kept_on_update; "
                                  "UPDATE line SET amount = 150 WHERE seq = 2"),
               SQLITE_OK);
    }
    QTest::mouseClick(verify, Qt::LeftButton);
    QVERIFY(AnswersDelivered(shop.window));
    // The row, and the receipt and day whose figures it no longer gives.
    QVERIFY2(verified->text().endsWith(QStringLiteral(": 3 faults.")),
             qPrintable(verified->text()));
    // Three faults: the row itself, Sunday's receipt 1 that holds it, and Sunday's figures.
    QCOMPARE(shop.Find<QPlainTextEdit>("ChainFaults")->toPlainText(),
             QStringLiteral("seq 2: changed\nreceipt 1: figures differ\nday 2025-05-11: figures "
                            "differ"));

    // A window opened later reads the kept result from the settings when it is built, with no
    // verify of its own.
    JournalWindow later(shop.till.File());
    const QString said = later.findChild<QLabel*>(QStringLiteral("ChainVerified"))->text();
    QVERIFY2(said.startsWith(QStringLiteral("Last verified ")) &&
                 said.endsWith(QStringLiteral(": 3 faults.")),
             qPrintable(said));
    // Unset, so later tests use the usual settings folder.
    qunsetenv("XDG_CONFIG_HOME");
  }

  // A verification kept while the program spoke Italian is told in English by a window opened in
  // English, and the other way round: the settings keep what was found, not its words.
  void aKeptVerificationIsToldInTheLanguageOfTheWindow() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QTranslator italian;
    // The translation is looked up beside the installed program, relative to the test's own
    // folder.
    QVERIFY(italian.load(QStringLiteral("tillview_it"),
                         QCoreApplication::applicationDirPath() +
                             QStringLiteral("/../share/tillview/translations")));
    QString toldInItalian;
    {
      WindowOnThreeDays shop;
      // Installed after the window is built but before verifying, so the result is found and kept
      // while Italian is on.
      QCoreApplication::installTranslator(&italian);
      QTest::mouseClick(shop.Find<QPushButton>("VerifyChain"), Qt::LeftButton);
      QVERIFY(AnswersDelivered(shop.window));
      JournalWindow later(shop.till.File());
      toldInItalian = later.findChild<QLabel*>(QStringLiteral("ChainVerified"))->text();
      // Removed before the English window is built; the shop is destroyed at the end of this
      // block.
      QCoreApplication::removeTranslator(&italian);
      JournalWindow inEnglish(shop.till.File());
      const QString said = inEnglish.findChild<QLabel*>(QStringLiteral("ChainVerified"))->text();
      QVERIFY2(said.startsWith(QStringLiteral("Last verified ")) &&
                   said.endsWith(QStringLiteral(": the chain is whole.")),
               qPrintable(said));
    }
    // The Italian words must not be the English ones.
    QVERIFY2(!toldInItalian.startsWith(QStringLiteral("Last verified ")) &&
                 !toldInItalian.contains(QStringLiteral("whole")),
             qPrintable(toldInItalian));
    qunsetenv("XDG_CONFIG_HOME");
  }

  void panelOpensTheJournalWithF12AndItsMenu() {
    QTemporaryDir folder;
    JournalUnderTest till(folder.path().toStdString());
    RecordThreeShopDays(till, true);
    PanelUnderTest panel;
    // Joins the journal to the panel window, giving it F12, the menu entries and the shared
    // status.
    JournalAccess access(panel.window, till.File());
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window, kPatienceMilliseconds));
    // F12 on the panel opens the journal window, on the latest day with lines: Wednesday.
    QTest::keyClick(&panel.window, Qt::Key_F12);
    QVERIFY(access.Window() != nullptr);
    QVERIFY(access.Window()->isVisible());
    // Waits without the whole event loop, for the reason given at AnswersDelivered.
    QVERIFY(AnswersDelivered(*access.Window()));
    QCOMPARE(access.Window()->Day(), kWednesday);
    access.Window()->hide();

    PanelMenu menu(panel.window);
    menu.Connect(PanelMenu::Entry::kJournal, [&access] { access.OpenWindow(); });
    menu.Connect(PanelMenu::Entry::kReports, [&access] { access.OpenReports(); });
    // Emitting the signal stands in for a right click on the panel.
    emit panel.window.customContextMenuRequested(QPoint(10, 10));
    QVERIFY(menu.Menu()->isVisible());  // popped up, not run in a loop of its own
    menu.Action(PanelMenu::Entry::kJournal)->trigger();
    QVERIFY(access.Window()->isVisible());
    const auto* tabs = access.Window()->findChild<QTabWidget*>();
    // The journal entry shows the receipts tab, the reports entry the reports tab.
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Receipts"));
    menu.Action(PanelMenu::Entry::kReports)->trigger();
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Reports"));

    // One status shows in two places: the panel control's tooltip and the journal window's foot.
    access.ShowStatus("The journal is locked by another program.");
    QCOMPARE(panel.Control("Scontrino")->toolTip(),
             QStringLiteral("The journal is locked by another program."));
    QCOMPARE(access.Window()->findChild<QLabel*>(QStringLiteral("JournalStatus"))->text(),
             QStringLiteral("The journal is locked by another program."));
    // An empty status clears the tooltip again.
    access.ShowStatus("");
    QCOMPARE(panel.Control("Scontrino")->toolTip(), QString());
  }
};

}  // namespace tillview::testing

// Builds the application and runs every private slot in turn; the moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(tillview::testing::JournalWindowTest)
#include "journal_window_test.moc"

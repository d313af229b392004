/*
 * Turns the journal's period report and a receipt into QTextDocuments and puts them on paper or
 * into PDF files. ReportDocument and ReceiptCopyDocument build HTML and set it on a new document.
 * PrintOn lays either one out on a paged device, and SaveAsPdf does the same through a QPdfWriter
 * on a file it opens first. OfferToPrint and OfferToSaveAsPdf open dialogs that return at once.
 * Only once a file is chosen and WhyNotWriteOver allows it do they call the DocumentMaker, and
 * `told` hears what came of it. WriteReportPdf gives the command line the same report, starting an
 * offscreen QGuiApplication when none runs.
 */
#include "gui/journal/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>
#include <QWidget>
#include <optional>

#include "cli/output_guard.h"
#include "gui/desktop/fonts.h"
#include "gui/desktop/panel_values.h"
#include "gui/desktop/program_language.h"
#include "journal/report_output.h"

namespace tillview {
namespace {

// Point sizes of the report's body and of the receipt copy; the receipt's is handed to QFont as an
// int, so a fraction would be cut off.
constexpr double kBodyPoints = 10;
constexpr double kReceiptPoints = 10;

// Every journal text goes into the HTML escaped, so a label such as "Fish & chips" becomes "Fish
// &amp; chips" and never markup.
QString Text(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped();
}

// A row of the report's table: the label, then the figures at the right of their columns, each on
// one line (an amount cut before its "€" reads as two figures).
QString FigureRow(const journal::ReportRow& row, const ShopMoney& shop) {
  // Five cells: the label, then this period's count and amount, then the period before's count and
  // amount.
  QString cells = QStringLiteral("<td>%1</td>").arg(Text(row.label));
  for (const QString& figure :
       {QString::number(row.figure.count), Text(journal::ReportAmount(row.figure.amount, shop)),
        QString::number(row.before.count), Text(journal::ReportAmount(row.before.amount, shop))}) {
    cells +=
        QStringLiteral("<td align=\"right\" style=\"white-space: nowrap\">%1</td>").arg(figure);
  }
  return QStringLiteral("<tr>%1</tr>").arg(cells);
}

// A section's title over its figures' headings; an open sale is headed by its amount alone.
QString SectionHeading(const std::string& section, bool withFigures) {
  // The title cell, then one cell per column heading. Without figures only the heading at index 1
  // keeps its words: that is the column whose cell OpenSaleRow fills with the amount.
  QString heading = QStringLiteral("<tr><th align=\"left\" style=\"white-space: nowrap\">%1</th>")
                        .arg(Text(journal::SectionTitle(section)));
  const std::vector<std::string> columns = journal::ReportColumnHeadings();
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const bool shown = withFigures || column == 1;
    heading += QStringLiteral("<th align=\"right\" style=\"white-space: nowrap\">%1</th>")
                   .arg(shown ? Text(columns[column]) : QString());
  }
  return heading + QStringLiteral("</tr>");
}

// An open sale is listed with its amount alone: it is not counted, and has no period before.
QString OpenSaleRow(const journal::ReportRow& row, const ShopMoney& shop) {
  // The empty cells keep the amount in the third cell, under the same column as a figure row's
  // first amount, and pad the row to five cells.
  return QStringLiteral(
             "<tr><td>%1</td><td></td><td align=\"right\">%2</td><td></td><td></td></tr>")
      .arg(Text(row.label), Text(journal::ReportAmount(row.figure.amount, shop)));
}

QString ReportHtml(const journal::PeriodReport& report, const ShopMoney& shop,
                   const QString& tills) {
  const std::vector<std::string> head = journal::ReportHeadLines(report, shop, tills.toStdString());
  QString html;
  for (std::size_t line = 0; line < head.size(); ++line) {
    // The shop's name as the title, the period under it in bold, the rest plain.
    const bool named = !shop.shopName.empty();
    const QString pattern = line == 0 && named ? QStringLiteral("<h2>%1</h2>")
                            : (line == 1 && named) || (line == 0)
                                ? QStringLiteral("<p><b>%1</b></p>")
                                : QStringLiteral("<p>%1</p>");
    html += pattern.arg(Text(head[line]));
  }
  html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
  // Starts empty, so the first row opens a heading unless its own section is empty. A section
  // whose rows do not come together gets a heading each time it comes back.
  std::string section;
  for (const journal::ReportRow& row : journal::ReportRowsToRead(report)) {
    const bool openSale = row.section == "open_sale";
    if (row.section != section) {
      section = row.section;
      // A blank spacer row sets each section apart from the one above.
      html +=
          QStringLiteral("<tr><td colspan=\"5\"></td></tr>") + SectionHeading(section, !openSale);
    }
    html += openSale ? OpenSaleRow(row, shop) : FigureRow(row, shop);
  }
  return html + QStringLiteral("</table>");
}

QString ReceiptHtml(const journal::ReceiptRow& receipt,
                    const std::vector<journal::LineRow>& lines) {
  // Escaped once and used both above and below the lines.
  const QString copy = QCoreApplication::translate("Printing", "COPY").toHtmlEscaped();
  QString html = QStringLiteral("<p><b>%1</b></p><p>").arg(copy) +
                 QCoreApplication::translate("Printing", "Receipt %1").arg(receipt.number);
  if (!receipt.till.empty()) {
    html += QCoreApplication::translate("Printing", ", till %1").arg(Text(receipt.till));
  }
  // The translated pattern is escaped before its arguments go in, and each argument is escaped on
  // its own, so no text is escaped twice.
  html += QStringLiteral("<br>") +
          QCoreApplication::translate("Printing", "%1 %2 to %3")
              .toHtmlEscaped()
              .arg(Text(journal::FormatLocalDate(journal::LocalDateOf(receipt.startedAt))),
                   Text(journal::FormatLocalClock(receipt.startedAt)),
                   Text(journal::FormatLocalClock(receipt.endedAt))) +
          QStringLiteral("</p><pre>");
  // Inside <pre> the register's spaces and line breaks are kept, so its columns line up as
  // printed.
  for (const journal::LineRow& line : lines) {
    html += PanelText(line.text).toHtmlEscaped() + QLatin1Char('\n');
  }
  return html + QStringLiteral("</pre><p><b>%1</b></p>").arg(copy);
}

// The register's printer has fixed columns: so has its copy.
QString PrinterFamily() {
  // Used twice by ReceiptCopyDocument, as the default font and for <pre>, so the header and the
  // lines share one family.
  return PanelFont(QString::fromLatin1(kFaceCourierNew), kReceiptPoints, false).family();
}

// Saves as the journal window's file dialogs do.
QFileDialog* SaveDialog(QWidget& parent, const QString& title, const QString& suggested,
                        const QString& filter) {
  // Parented to the window, and deleted when it closes, since nothing else keeps it.
  auto* dialog = new QFileDialog(&parent, title, suggested, filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

}  // namespace

std::unique_ptr<QTextDocument> ReportDocument(const journal::PeriodReport& report,
                                              const ShopMoney& shop, const QString& tills) {
  auto document = std::make_unique<QTextDocument>();
  // Starts from the document's own default font; only its size changes.
  QFont font = document->defaultFont();
  font.setPointSizeF(kBodyPoints);
  document->setDefaultFont(font);
  document->setHtml(ReportHtml(report, shop, tills));
  return document;
}

std::unique_ptr<QTextDocument> ReceiptCopyDocument(const journal::ReceiptRow& receipt,
                                                   const std::vector<journal::LineRow>& lines) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(QFont(PrinterFamily(), static_cast<int>(kReceiptPoints)));
  document->setDefaultStyleSheet(
      QStringLiteral("pre { font-family: \"%1\"; }").arg(PrinterFamily()));
  document->setHtml(ReceiptHtml(receipt, lines));
  return document;
}

void PrintOn(QTextDocument& document, QPagedPaintDevice& device) {
  document.print(&device);
}

bool SaveAsPdf(QTextDocument& document, const QString& file, QString& problem) {
  // The file is opened here rather than by QPdfWriter, so a file that cannot be written is
  // reported with the device's error string.
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    problem =
        QCoreApplication::translate("Printing", "cannot write %1: %2").arg(file, out.errorString());
    return false;
  }
  {
    // The writer lives in this block: it is destroyed, finishing the PDF, before the file is
    // closed, so the error check below covers every byte written.
    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("Tillview"));
    pdf.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    PrintOn(document, pdf);
  }
  out.close();
  if (out.error() != QFileDevice::NoError) {
    problem =
        QCoreApplication::translate("Printing", "cannot write %1: %2").arg(file, out.errorString());
    return false;
  }
  return true;
}

QString InDocumentsFolder(const QString& name) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An empty location or one that is not a folder falls back to the home folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = QDir::homePath();
  }
  return QDir(folder).filePath(name);
}

void OfferToPrint(QWidget& parent, const QString& title, const QString& fileName,
                  const std::filesystem::path& shopFolder, DocumentMaker make,
                  std::function<void(const QString&)> told) {
  // Shared because the dialog holds a raw pointer to it while the accept handler keeps a copy, so
  // the printer lives as long as that connection.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  // The dialog names a file printed to from the document's name, in the working folder, which
  // may be the shop folder: it is told the documents folder's file instead, where it shows one.
  printer->setDocName(QFileInfo(fileName).completeBaseName());
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setWindowTitle(title);
  // The print dialog's file field is found by its object name. When it is not there, the field
  // keeps whatever the dialog put in.
  if (auto* fileField = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
    fileField->setText(InDocumentsFolder(fileName));
  }
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(
      dialog, &QDialog::accepted, &parent,
      [printer, shopFolder, make = std::move(make), told = std::move(told)] {
        // Empty when printing to a real printer; only a file printed to is checked against the
        // shop folder.
        const QString file = printer->outputFileName();
        if (const std::string refusal =
                file.isEmpty() ? std::string() : WhyNotWriteOver(file.toStdString(), shopFolder);
            !refusal.empty()) {
          told(QCoreApplication::translate("Printing", "Could not save: %1.")
                   .arg(QString::fromStdString(refusal)));
        } else if (const std::unique_ptr<QTextDocument> document = make()) {
          PrintOn(*document, *printer);
        }
      });
  // Returns at once; the handler runs on acceptance, and `parent` as the connection's context
  // drops it if the window is gone.
  dialog->open();
}

void OfferToSaveAsPdf(QWidget& parent, const QString& suggested,
                      const std::filesystem::path& shopFolder, DocumentMaker make,
                      std::function<void(const QString&)> told) {
  QFileDialog* dialog =
      SaveDialog(parent, QCoreApplication::translate("Printing", "Save as PDF"), suggested,
                 QCoreApplication::translate("Printing", "PDF files (*.pdf);;All files (*)"));
  // A name typed without an extension gets ".pdf".
  dialog->setDefaultSuffix(QStringLiteral("pdf"));
  QObject::connect(
      dialog, &QFileDialog::fileSelected, &parent,
      [shopFolder, make = std::move(make), told = std::move(told)](const QString& file) {
        if (const std::string refusal = WhyNotWriteOver(file.toStdString(), shopFolder);
            !refusal.empty()) {
          told(QCoreApplication::translate("Printing", "Could not save: %1.")
                   .arg(QString::fromStdString(refusal)));
          return;
        }
        const std::unique_ptr<QTextDocument> document = make();
        if (!document) {
          return;
        }
        QString problem;
        // `told` hears the outcome in both cases: the saved file's path, or the problem.
        told(SaveAsPdf(*document, file, problem)
                 ? QCoreApplication::translate("Printing", "Saved as %1.").arg(file)
                 : QCoreApplication::translate("Printing", "Could not save: %1.").arg(problem));
      });
  dialog->open();
}

bool WriteReportPdf(const journal::PeriodReport& report, const ShopMoney& shop,
                    const std::string& tills, const std::filesystem::path& file,
                    std::string& problem) {
  // The command line runs without a window, and often without a display: the offscreen platform
  // draws the fonts all the same.
  static int argumentCount = 3;
  static char program[] = "tillview";
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* arguments[] = {program, platformOption, offscreen, nullptr};
  std::optional<QGuiApplication> toolkit;
  // An application already running, such as the window's, is used as it is, and nothing is
  // started.
  if (QCoreApplication::instance() == nullptr) {
    toolkit.emplace(argumentCount, arguments);
    // The language is set only for a toolkit started here.
    InstallProgramLanguage();  // the toolkit's own words too, in the language of the report
  }
  // Declared after `toolkit`, so the document is destroyed before the toolkit it was drawn with.
  const std::unique_ptr<QTextDocument> document =
      ReportDocument(report, shop, QString::fromStdString(tills));
  QString why;
  if (!SaveAsPdf(*document, QString::fromStdString(file.string()), why)) {
    problem = why.toStdString();
    return false;
  }
  return true;
}

}  // namespace tillview

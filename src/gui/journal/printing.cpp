#include "gui/journal/printing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QWidget>
#include <optional>

#include "cli/output_guard.h"
#include "gui/desktop/fonts.h"
#include "gui/desktop/panel_values.h"
#include "journal/register_amount.h"
#include "journal/report_output.h"

namespace tillview {
namespace {

constexpr double kBodyPoints = 10;
constexpr double kReceiptPoints = 10;

QString Text(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped();
}

QString Amount(std::int64_t amount) {
  return Text(journal::RegisterAmount(amount));
}

// A row of the report's table: the label, then the figures at the right of their columns.
QString FigureRow(const journal::ReportRow& row) {
  QString cells = QStringLiteral("<td>%1</td>").arg(Text(row.label));
  for (const QString& figure : {QString::number(row.figure.count), Amount(row.figure.amount),
                                QString::number(row.before.count), Amount(row.before.amount)}) {
    cells += QStringLiteral("<td align=\"right\">%1</td>").arg(figure);
  }
  return QStringLiteral("<tr>%1</tr>").arg(cells);
}

QString SectionHeading(const std::string& section, bool withFigures) {
  QString heading = QStringLiteral("<tr><th align=\"left\" style=\"white-space: nowrap\">%1</th>")
                        .arg(Text(journal::SectionTitle(section)));
  if (withFigures) {
    for (const char* column :
         {QT_TRANSLATE_NOOP("Printing", "Count"), QT_TRANSLATE_NOOP("Printing", "Amount"),
          QT_TRANSLATE_NOOP("Printing", "Count before"),
          QT_TRANSLATE_NOOP("Printing", "Amount before")}) {
      heading += QStringLiteral("<th align=\"right\">%1</th>")
                     .arg(QCoreApplication::translate("Printing", column).toHtmlEscaped());
    }
  } else {
    heading += QStringLiteral("<th></th><th align=\"right\">%1</th><th></th><th></th>")
                   .arg(QCoreApplication::translate("Printing", "Amount").toHtmlEscaped());
  }
  return heading + QStringLiteral("</tr>");
}

// An open sale is listed with its amount alone: it is not counted, and has no period before.
QString OpenSaleRow(const journal::ReportRow& row) {
  return QStringLiteral(
             "<tr><td>%1</td><td></td><td align=\"right\">%2</td><td></td><td></td></tr>")
      .arg(Text(row.label), Amount(row.figure.amount));
}

QString ReportHtml(const journal::PeriodReport& report, const QString& tills) {
  QString html = QStringLiteral("<h2>%1</h2><p>%2</p>")
                     .arg(QCoreApplication::translate("Printing", "Report of %1")
                              .toHtmlEscaped()
                              .arg(Text(journal::PeriodWords(report.from, report.to))),
                          QCoreApplication::translate("Printing", "beside %1")
                              .toHtmlEscaped()
                              .arg(Text(journal::PeriodWords(report.beforeFrom, report.beforeTo))));
  if (!tills.isEmpty()) {
    html += QStringLiteral("<p>%1</p>").arg(tills.toHtmlEscaped());
  }
  html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
  std::string section;
  for (const journal::ReportRow& row : journal::ReportRows(report)) {
    const bool openSale = row.section == "open_sale";
    if (row.section != section) {
      section = row.section;
      html +=
          QStringLiteral("<tr><td colspan=\"5\"></td></tr>") + SectionHeading(section, !openSale);
    }
    html += openSale ? OpenSaleRow(row) : FigureRow(row);
  }
  return html + QStringLiteral("</table>");
}

QString ReceiptHtml(const journal::ReceiptRow& receipt,
                    const std::vector<journal::LineRow>& lines) {
  const QString copy = QCoreApplication::translate("Printing", "COPY").toHtmlEscaped();
  QString html = QStringLiteral("<p><b>%1</b></p><p>").arg(copy) +
                 QCoreApplication::translate("Printing", "Receipt %1").arg(receipt.number);
  if (!receipt.till.empty()) {
    html += QCoreApplication::translate("Printing", ", till %1").arg(Text(receipt.till));
  }
  html += QStringLiteral("<br>") +
          QCoreApplication::translate("Printing", "%1 %2 to %3")
              .toHtmlEscaped()
              .arg(Text(journal::FormatLocalDate(journal::LocalDateOf(receipt.startedAt))),
                   Text(journal::FormatLocalClock(receipt.startedAt)),
                   Text(journal::FormatLocalClock(receipt.endedAt))) +
          QStringLiteral("</p><pre>");
  for (const journal::LineRow& line : lines) {
    html += PanelText(line.text).toHtmlEscaped() + QLatin1Char('\n');
  }
  return html + QStringLiteral("</pre><p><b>%1</b></p>").arg(copy);
}

// The register's printer has fixed columns: so has its copy.
QString PrinterFamily() {
  return PanelFont(QString::fromLatin1(kFaceCourierNew), kReceiptPoints, false).family();
}

// Saves as the journal window's file dialogs do.
QFileDialog* SaveDialog(QWidget& parent, const QString& title, const QString& suggested,
                        const QString& filter) {
  auto* dialog = new QFileDialog(&parent, title, suggested, filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

}  // namespace

std::unique_ptr<QTextDocument> ReportDocument(const journal::PeriodReport& report,
                                              const QString& tills) {
  auto document = std::make_unique<QTextDocument>();
  QFont font = document->defaultFont();
  font.setPointSizeF(kBodyPoints);
  document->setDefaultFont(font);
  document->setHtml(ReportHtml(report, tills));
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
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    problem =
        QCoreApplication::translate("Printing", "cannot write %1: %2").arg(file, out.errorString());
    return false;
  }
  {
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

void OfferToPrint(QWidget& parent, const QString& title, const std::filesystem::path& shopFolder,
                  DocumentMaker make, std::function<void(const QString&)> told) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(title);
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(
      dialog, &QDialog::accepted, &parent,
      [printer, shopFolder, make = std::move(make), told = std::move(told)] {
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
  dialog->open();
}

void OfferToSaveAsPdf(QWidget& parent, const QString& suggested,
                      const std::filesystem::path& shopFolder, DocumentMaker make,
                      std::function<void(const QString&)> told) {
  QFileDialog* dialog =
      SaveDialog(parent, QCoreApplication::translate("Printing", "Save as PDF"), suggested,
                 QCoreApplication::translate("Printing", "PDF files (*.pdf);;All files (*)"));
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
        told(SaveAsPdf(*document, file, problem)
                 ? QCoreApplication::translate("Printing", "Saved as %1.").arg(file)
                 : QCoreApplication::translate("Printing", "Could not save: %1.").arg(problem));
      });
  dialog->open();
}

bool WriteReportPdf(const journal::PeriodReport& report, const std::string& tills,
                    const std::filesystem::path& file, std::string& problem) {
  // The command line runs without a window, and often without a display: the offscreen platform
  // draws the fonts all the same.
  static int argumentCount = 3;
  static char program[] = "tillview";
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* arguments[] = {program, platformOption, offscreen, nullptr};
  std::optional<QGuiApplication> toolkit;
  if (QCoreApplication::instance() == nullptr) {
    toolkit.emplace(argumentCount, arguments);
  }
  const std::unique_ptr<QTextDocument> document =
      ReportDocument(report, QString::fromStdString(tills));
  QString why;
  if (!SaveAsPdf(*document, QString::fromStdString(file.string()), why)) {
    problem = why.toStdString();
    return false;
  }
  return true;
}

}  // namespace tillview

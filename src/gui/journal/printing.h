#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "journal/journal_source.h"
#include "journal/period_report.h"
#include "readers/shop_money.h"

class QPagedPaintDevice;
class QTextDocument;
class QWidget;

namespace tillview {

// A report as it goes on paper or into a PDF: the shop's name, the period beside the one before,
// whose tills it is of (`tills`: "All tills", "Till front desk"; empty for this till's own
// journal), each figure with its count and its amount in the shop's money under headed columns
// (hours and weekdays that sold nothing left out), then the sales left open.
std::unique_ptr<QTextDocument> ReportDocument(const journal::PeriodReport& report,
                                              const ShopMoney& shop, const QString& tills);

// A receipt printed again: "COPY" above and below, its number, till and times, and its lines as
// the register printed them, in the printer's fixed columns.
std::unique_ptr<QTextDocument> ReceiptCopyDocument(const journal::ReceiptRow& receipt,
                                                   const std::vector<journal::LineRow>& lines);

// Lays `document` out on the pages of `device` (a printer, or a PDF being written).
void PrintOn(QTextDocument& document, QPagedPaintDevice& device);

// Writes `document` to `file` as PDF. False, with why in `problem`, when the file cannot be
// written.
bool SaveAsPdf(QTextDocument& document, const QString& file, QString& problem);

// Makes the document to print or save when it is asked for.
using DocumentMaker = std::function<std::unique_ptr<QTextDocument>()>;

// `name` in the user's documents folder (the home folder when there is none): where the window
// offers to keep what it prints or saves, never the shop folder.
QString InDocumentsFolder(const QString& name);

// The system's print dialog for the document, and the printing on the printer chosen. Not modal:
// the register's lines go on arriving while it is open. Printed to a file, the document is
// offered as `fileName` ("report-2026-12-13.pdf") in the documents folder, and it never writes
// over the journal or the other files of `shopFolder` (cli/output_guard.h); `told` hears why not.
void OfferToPrint(QWidget& parent, const QString& title, const QString& fileName,
                  const std::filesystem::path& shopFolder, DocumentMaker make,
                  std::function<void(const QString&)> told);

// A file dialog that saves the document as PDF, beginning at `suggested`; `told` hears what came
// of it ("Saved as ...", or why not: a file of `shopFolder` is never written over). Not modal
// either.
void OfferToSaveAsPdf(QWidget& parent, const QString& suggested,
                      const std::filesystem::path& shopFolder, DocumentMaker make,
                      std::function<void(const QString&)> told);

// For the command line, which has no window: writes the report to `file` as PDF. The window's
// toolkit draws it; it is started for this alone when it does not run, on no display.
bool WriteReportPdf(const journal::PeriodReport& report, const ShopMoney& shop,
                    const std::string& tills, const std::filesystem::path& file,
                    std::string& problem);

}  // namespace tillview

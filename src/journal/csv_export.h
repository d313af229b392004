#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_reader.h"

namespace tillview::journal {

// The header row of the export.
inline constexpr std::string_view kCsvHeader =
    "sequence,time,receipt,type,text,amount,amount_use,department,sale_total,tender_amount,"
    "payment,demonstration";
// The column before them in the export of a journal of several tills.
inline constexpr std::string_view kCsvTillColumn = "till,";

// Writes the print lines of the days `from` to `to` (both included; all days when not given) as
// CSV (RFC 4180: CRLF line ends, fields quoted where they must be): a header row, then one row a
// line, each till's in its order. Texts are the register's code page 1252 turned into UTF-8;
// times are local with their offset from UTC. A journal of several tills has the till's name as
// the first column. False when the source could not be read to the end.
bool ExportLinesCsv(JournalSource& source, std::optional<LocalDate> from,
                    std::optional<LocalDate> to, std::ostream& out);

// The export of `source` on `out`; false, with the reason, when it could not be read or written.
bool ExportToStream(JournalSource& source, std::optional<LocalDate> from,
                    std::optional<LocalDate> to, std::ostream& out, std::string& problem);

// The export of the journal in `shopFolder`. A shop without a journal exports the header row
// alone. False, with the reason, when the journal cannot be read.
bool ExportShopJournalCsv(const std::filesystem::path& shopFolder, std::optional<LocalDate> from,
                          std::optional<LocalDate> to, std::ostream& out, std::string& problem);

// The header row of the export of receipts.
inline constexpr std::string_view kReceiptsCsvHeader =
    "number,start,end,total,tendered,change,payment,state,demonstration";

// Writes the receipts begun on the days `from` to `to` (all days when not given) of this till's
// journal as CSV, one row a receipt: its number, start and end (local time), total, tendered and
// change, the payment keys that took part ("cash", "check cash"), "paid" or "open", and "1" for
// the demonstration's. False when the journal could not be read to the end.
bool ExportReceiptsCsv(JournalReader& reader, std::optional<LocalDate> from,
                       std::optional<LocalDate> to, std::ostream& out);

// The export of receipts of the journal in `shopFolder`; as ExportShopJournalCsv.
bool ExportShopReceiptsCsv(const std::filesystem::path& shopFolder, std::optional<LocalDate> from,
                           std::optional<LocalDate> to, std::ostream& out, std::string& problem);

// One CSV field: quoted when it holds a comma, a double quote, a carriage return or a line feed.
std::string CsvField(std::string_view text);

// A text cell (UTF-8) made safe to open in a spreadsheet and to show on a terminal: one that
// begins with "=", "+", "-", "@", a tab or a carriage return gets a leading apostrophe, so that no
// spreadsheet takes it for a formula; control characters other than the tab (C0, DEL, C1) are
// written as "\xHH". Then quoted as CsvField does.
std::string CsvTextField(std::string_view text);

}  // namespace tillview::journal

#include "journal/csv_export.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <ostream>

#include "journal/journal_schema.h"
#include "journal/register_amount.h"
#include "panel/windows1252.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

constexpr std::string_view kRowEnd = "\r\n";

constexpr std::string_view kFormulaStarts = "=+-@\t\r";

std::string ShownAsHex(unsigned code) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return std::string("\\x") + kDigits[code >> 4] + kDigits[code & 0x0F];
}

// Control characters of UTF-8 text as "\xHH": C0 but the tab, DEL, and C1 (two bytes, C2 80 to
// C2 9F, which code page 1252's five unused bytes become).
std::string ControlsShown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      shown += ShownAsHex(byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      shown += ShownAsHex(next);
      ++i;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

std::optional<std::int64_t> TenderAmount(const LineRow& line);

void AppendNumber(std::int64_t number, std::string& row) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), number);
  row.append(digits, written.ptr);
}

// A text of the register's code page as CsvTextField writes it. Most are printable ASCII with no
// comma or quote and no formula's first character, which stay as they are.
void AppendText(std::string_view text, std::string& row) {
  const bool plain =
      (text.empty() || kFormulaStarts.find(text.front()) == std::string_view::npos) &&
      std::all_of(text.begin(), text.end(), [](char character) {
        return character >= 0x20 && character < 0x7F && character != ',' && character != '"';
      });
  if (plain) {
    row += text;
  } else {
    row += CsvTextField(Utf8From1252(text));
  }
}

// The row of a line, added to `row`.
void AppendRow(const LineRow& line, bool withTill, LocalTimeWriter& times, std::string& row) {
  const std::optional<std::string_view> use = UseName(line.use);
  if (withTill) {
    row += CsvTextField(line.till);
    row += ',';
  }
  AppendNumber(line.sequence, row);
  row += ',';
  times.Append(line.at, row);
  row += ',';
  if (line.receipt) {
    AppendNumber(*line.receipt, row);
  }
  row += ',';
  AppendText(std::string_view(&line.typeLetter, 1), row);
  row += ',';
  AppendText(line.text, row);
  row += ',';
  // A tender's amount stands in `amount` whatever the mirror did with the line, so that the
  // tenders add up by `amount_use` to what the receipts say was tendered.
  const std::optional<std::int64_t> tendered = TenderAmount(line);
  if (tendered) {
    AppendNumber(*tendered, row);
  } else if (use) {
    AppendNumber(line.amount, row);
  }
  row += ',';
  row += tendered ? std::string_view("tender") : use.value_or("");
  row += ',';
  if (line.department) {
    AppendNumber(*line.department, row);
  }
  row += ',';
  AppendNumber(line.saleTotal, row);
  row += ',';
  if (tendered) {
    AppendNumber(*tendered, row);
  }
  row += ',';
  row += PaymentName(line.payment).value_or("");
  row += ',';
  row += line.demonstration ? "1" : "";
  row += kRowEnd;
}

// Every tender line carries the amount printed on it: after the change is shown the mirror
// passes over the tender line, yet the tenders of a receipt add up to what it says was tendered.
std::optional<std::int64_t> TenderAmount(const LineRow& line) {
  if (line.typeLetter != kTenderLetter) {
    return std::nullopt;
  }
  return line.use == AmountUse::kTender ? std::optional<std::int64_t>(line.amount)
                                        : PrintedAmount(line.text);
}

// The payment keys that took part in each receipt, in the order they were used.
std::map<std::int64_t, std::string> PaymentsOfReceipts(JournalReader& reader, UtcMillis from,
                                                       UtcMillis to) {
  std::map<std::int64_t, std::string> payments;
  reader.ForEachPaymentLine(from, to, [&payments](const LineRow& line) {
    const std::optional<std::string_view> name = PaymentName(line.payment);
    if (!line.receipt || !name || line.typeLetter != kTenderLetter) {
      return;
    }
    std::string& kinds = payments[*line.receipt];
    if (kinds.find(*name) == std::string::npos) {
      kinds += (kinds.empty() ? "" : " ") + std::string(*name);
    }
  });
  return payments;
}

}  // namespace

bool ExportToStream(JournalSource& source, std::optional<LocalDate> from,
                    std::optional<LocalDate> to, std::ostream& out, std::string& problem) {
  if (!ExportLinesCsv(source, from, to, out)) {
    problem = source.Problem();
    return false;
  }
  out.flush();
  if (!out) {
    problem = OwnWords("journal", "cannot write the export");
    return false;
  }
  return true;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char character : text) {
    if (character == '"') {
      quoted += '"';
    }
    quoted += character;
  }
  return quoted + "\"";
}

std::string CsvTextField(std::string_view text) {
  const bool formulaLike =
      !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
  return CsvField((formulaLike ? "'" : "") + ControlsShown(text));
}

bool ExportLinesCsv(JournalSource& source, std::optional<LocalDate> from,
                    std::optional<LocalDate> to, std::ostream& out) {
  const bool withTill = !source.Tills().empty();
  out << (withTill ? kCsvTillColumn : "") << kCsvHeader << kRowEnd;
  if (!from) {
    from = source.FirstDay();
  }
  if (!to) {
    to = source.LastDay();
  }
  if (from && to && *from <= *to) {
    // The rows go out some hundred kilobytes at a time.
    constexpr std::size_t kChunk = std::size_t{1} << 18;
    std::string rows;
    rows.reserve(kChunk + 4096);
    LocalTimeWriter times;
    source.ForEachLine(StartOfLocalDay(*from), StartOfLocalDay(NextDay(*to)),
                       [&](const LineRow& line) {
                         AppendRow(line, withTill, times, rows);
                         if (rows.size() >= kChunk) {
                           out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
                           rows.clear();
                         }
                       });
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  }
  return source.Problem().empty();
}

bool ExportReceiptsCsv(JournalReader& reader, std::optional<LocalDate> from,
                       std::optional<LocalDate> to, std::ostream& out) {
  out << kReceiptsCsvHeader << kRowEnd;
  from = from ? from : reader.FirstDay();
  to = to ? to : reader.LastDay();
  if (!from || !to || *to < *from) {
    return reader.Problem().empty();
  }
  const UtcMillis start = StartOfLocalDay(*from);
  const UtcMillis end = StartOfLocalDay(NextDay(*to));
  // A receipt's tenders may come after the last day's midnight: a day more of lines is read.
  const std::map<std::int64_t, std::string> payments =
      PaymentsOfReceipts(reader, start, StartOfLocalDay(NextDay(NextDay(*to))));
  for (const ReceiptRow& receipt : reader.ReceiptsBetween(start, end)) {
    const auto payment = payments.find(receipt.number);
    out << receipt.number << ',' << FormatLocalTime(receipt.startedAt) << ','
        << FormatLocalTime(receipt.endedAt) << ',' << receipt.total << ',' << receipt.tendered
        << ',' << receipt.change << ',' << (payment != payments.end() ? payment->second : "") << ','
        << (receipt.paid ? "paid" : "open") << ',' << (receipt.demonstration ? "1" : "") << kRowEnd;
  }
  return reader.Problem().empty();
}

bool ExportShopReceiptsCsv(const std::filesystem::path& shopFolder, std::optional<LocalDate> from,
                           std::optional<LocalDate> to, std::ostream& out, std::string& problem) {
  const std::filesystem::path file = shopFolder / kJournalFileName;
  std::error_code error;
  JournalReader reader;
  if (std::filesystem::exists(file, error) && !reader.Open(file, problem)) {
    return false;
  }
  if (!reader.IsOpen()) {
    out << kReceiptsCsvHeader << kRowEnd;
  } else if (!ExportReceiptsCsv(reader, from, to, out)) {
    problem = reader.Problem();
    return false;
  }
  out.flush();
  if (!out) {
    problem = OwnWords("journal", "cannot write the export");
  }
  return static_cast<bool>(out);
}

bool ExportShopJournalCsv(const std::filesystem::path& shopFolder, std::optional<LocalDate> from,
                          std::optional<LocalDate> to, std::ostream& out, std::string& problem) {
  const std::filesystem::path file = shopFolder / kJournalFileName;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    out << kCsvHeader << kRowEnd;  // a shop without a journal has no lines yet
    out.flush();
    return static_cast<bool>(out);
  }
  JournalReader reader;
  if (!reader.Open(file, problem)) {
    return false;
  }
  return ExportToStream(reader, from, to, out, problem);
}

}  // namespace tillview::journal

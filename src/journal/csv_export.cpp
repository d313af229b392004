#include "journal/csv_export.h"

#include <ostream>

#include "journal/journal_schema.h"
#include "panel/windows1252.h"

namespace tillview::journal {
namespace {

constexpr std::string_view kRowEnd = "\r\n";

std::string NumberOrEmpty(const std::optional<std::int64_t>& number) {
  return number ? std::to_string(*number) : std::string();
}

void WriteRow(const LineRow& line, bool withTill, std::ostream& out) {
  const std::optional<std::string_view> use = UseName(line.use);
  if (withTill) {
    out << CsvField(line.till) << ',';
  }
  out << line.sequence << ',' << FormatLocalTime(line.at) << ',' << NumberOrEmpty(line.receipt)
      << ',' << CsvField(Utf8From1252(std::string_view(&line.typeLetter, 1))) << ','
      << CsvField(Utf8From1252(line.text)) << ','
      << (use ? std::to_string(line.amount) : std::string()) << ',' << use.value_or("") << ','
      << NumberOrEmpty(line.department) << ',' << line.saleTotal << kRowEnd;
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
    problem = "cannot write the export";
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
    source.ForEachLine(StartOfLocalDay(*from), StartOfLocalDay(NextDay(*to)),
                       [&out, withTill](const LineRow& line) { WriteRow(line, withTill, out); });
  }
  return source.Problem().empty();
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

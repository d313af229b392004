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

void WriteRow(const LineRow& line, std::ostream& out) {
  const std::optional<std::string_view> use = UseName(line.use);
  out << line.sequence << ',' << FormatLocalTime(line.at) << ',' << NumberOrEmpty(line.receipt)
      << ',' << CsvField(Utf8From1252(std::string_view(&line.typeLetter, 1))) << ','
      << CsvField(Utf8From1252(line.text)) << ','
      << (use ? std::to_string(line.amount) : std::string()) << ',' << use.value_or("") << ','
      << NumberOrEmpty(line.department) << ',' << line.saleTotal << kRowEnd;
}

}  // namespace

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

void ExportLinesCsv(JournalReader& reader, std::optional<LocalDate> from,
                    std::optional<LocalDate> to, std::ostream& out) {
  out << kCsvHeader << kRowEnd;
  if (!reader.IsOpen()) {
    return;
  }
  if (!from) {
    from = reader.FirstDay();
  }
  if (!to) {
    to = reader.LastDay();
  }
  if (!from || !to || *to < *from) {
    return;
  }
  reader.ForEachLine(StartOfLocalDay(*from), StartOfLocalDay(NextDay(*to)),
                     [&out](const LineRow& line) { WriteRow(line, out); });
}

bool ExportShopJournalCsv(const std::filesystem::path& shopFolder, std::optional<LocalDate> from,
                          std::optional<LocalDate> to, std::ostream& out, std::string& problem) {
  const std::filesystem::path file = shopFolder / kJournalFileName;
  JournalReader reader;
  std::error_code error;
  if (std::filesystem::exists(file, error) && !reader.Open(file, problem)) {
    return false;
  }
  ExportLinesCsv(reader, from, to, out);
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace tillview::journal

#include "journal/journal_reader.h"

#include "journal/chain_verifier.h"
#include "journal/day_figure_table.h"
#include "journal/head_mark.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_store.h"
#include "journal/stored_rows.h"
#include "panel/windows1252.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// A query of one day: ?1 and ?2 are bound to the day's bounds as the journal writes its times.
Statement QueryOfDay(sqlite3* database, const std::string& sql, LocalDate day) {
  Statement query(database, sql);
  query.BindText(1, FormatUtcBound(StartOfLocalDay(day)));
  query.BindText(2, FormatUtcBound(StartOfLocalDay(NextDay(day))));
  return query;
}

// fold1252(text): the text with its letters made capital, for searches without regard to case.
void FoldCase(sqlite3_context* context, int /*count*/, sqlite3_value** values) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(values[0]));
  const int size = sqlite3_value_bytes(values[0]);
  const std::string folded = UpperCase1252(
      std::string_view(bytes != nullptr ? bytes : "", static_cast<std::size_t>(size)));
  sqlite3_result_blob64(context, folded.data(), folded.size(), SQLITE_TRANSIENT);
}

bool UpgradeInPlace(const std::filesystem::path& file, std::string& problem) {
  SqliteJournalStore store(file);
  JournalTail tail;
  const StoreOutcome outcome = store.Open(tail);
  store.Close();
  if (!outcome.Ok()) {
    problem = FillIn(OwnWords("journal",
                              "%1 was made by an older Tillview and cannot be brought up "
                              "to date: %2"),
                     {file.string(), outcome.detail});
  }
  return outcome.Ok();
}

// The reader is used on one thread at a time (sqlite3_interrupt, from another, needs no lock):
// without SQLite's lock around every call, a year's report, which reads each of some two million
// lines column by column, takes a third less time.
constexpr int kReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;

}  // namespace

std::optional<std::int64_t> AmountOfSearch(std::string_view typed) {
  const bool negative = !typed.empty() && typed[0] == '-';
  std::int64_t value = 0;
  int digits = 0;
  for (std::size_t i = negative ? 1 : 0; i < typed.size(); ++i) {
    const char character = typed[i];
    if (character >= '0' && character <= '9') {
      if (++digits > 18) {
        return std::nullopt;
      }
      value = value * 10 + (character - '0');
    } else if (character != '.' && character != ',') {
      return std::nullopt;
    }
  }
  if (digits == 0) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

bool JournalReader::Open(const std::filesystem::path& file, std::string& problem) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    problem = FillIn(OwnWords("journal", "there is no journal %1 yet"), {file.string()});
    connection_.Close();
    return false;
  }
  if (!std::filesystem::is_regular_file(file, error)) {
    // SQLite would wait for ever to open a named pipe, and read a device without end.
    problem = FillIn(OwnWords("journal", "%1 is not a regular file"), {file.string()});
    connection_.Close();
    return false;
  }
  int systemError = 0;
  const int code = connection_.Open(file, kReadOnly, &systemError);
  if (code != SQLITE_OK) {
    problem =
        FillIn(OwnWords("journal", "cannot open %1: %2"), {file.string(), sqlite3_errstr(code)});
    return false;
  }
  int queryCode = SQLITE_OK;
  const std::int64_t applicationId =
      connection_.QueryInt("PRAGMA application_id", &queryCode).value_or(0);
  if (queryCode != SQLITE_OK || applicationId != kApplicationId) {
    problem = FillIn(OwnWords("journal", "%1 is not a Tillview journal"), {file.string()}) +
              (queryCode != SQLITE_OK ? std::string(": ") + connection_.LastError() : "");
    connection_.Close();
    return false;
  }
  if (connection_.QueryInt("PRAGMA user_version").value_or(0) < kSchemaVersion) {
    // A journal of an older Tillview that no program has opened since: brought up to date in
    // place first, as the program itself would at its start.
    connection_.Close();
    if (!UpgradeInPlace(file, problem)) {
      return false;
    }
    connection_.Open(file, kReadOnly, &systemError);
  }
  file_ = file;
  sqlite3_create_function(connection_.Handle(), "fold1252", 1,
                          SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &FoldCase,
                          nullptr, nullptr);
  return true;
}

ChainCheck JournalReader::VerifyChain() {
  ChainCheck check;
  ChainReport report;
  check.walked = VerifyJournal(connection_, file_.string(), report, check.problem,
                               {HeadMarkFileFor(file_), {}});
  check.faults = std::move(report.faults);
  check.summary = ChainSummary(report);
  return check;
}

std::vector<ReceiptRow> JournalReader::ReceiptsOf(LocalDate day) {
  return ReceiptsBetween(StartOfLocalDay(day), StartOfLocalDay(NextDay(day)));
}

std::vector<ReceiptRow> JournalReader::ReceiptsBetween(UtcMillis from, UtcMillis to) {
  std::vector<ReceiptRow> receipts;
  Statement query(
      connection_.Handle(),
      std::string(kReceiptColumns) + "WHERE started_at >= ?1 AND started_at < ?2 ORDER BY number");
  query.BindText(1, FormatUtcBound(from));
  query.BindText(2, FormatUtcBound(to));
  while (Row(query)) {
    receipts.push_back(ReceiptRowOf(query));
  }
  return receipts;
}

std::vector<LineRow> JournalReader::LinesOf(const std::string& /*till*/, std::int64_t receipt) {
  std::vector<LineRow> lines;
  Statement query(connection_.Handle(),
                  std::string(kLineColumns) + "WHERE receipt = ?1 ORDER BY seq");
  query.Bind(1, receipt);
  while (Row(query)) {
    lines.push_back(LineRowOf(query));
  }
  return lines;
}

// The lines are read in the order of their sequence, which is the table's own: the index of
// their times gives the first and the last sequence of the period (reading that index alone), and
// the table is read between them, each line's time checked again (a clock set back puts lines of
// other times among them). Read by the index of times, a year's lines would have to be sorted.
void JournalReader::ForEachLine(UtcMillis from, UtcMillis to,
                                const std::function<void(const LineRow&)>& take) {
  ForEachLineWhere(from, to, "", take);
}

void JournalReader::ForEachLineOfTheFigures(UtcMillis from, UtcMillis to,
                                            const std::function<void(const LineRow&)>& take) {
  static const std::string kOfTheFigures = " AND (amount_use = '" + std::string(kUseSale) +
                                           "' OR type = '" + std::string(1, kTenderLetter) +
                                           "' OR operation = 'adjustment')";
  ForEachLineWhere(from, to, kOfTheFigures, take);
}

void JournalReader::ForEachPaymentLine(UtcMillis from, UtcMillis to,
                                       const std::function<void(const LineRow&)>& take) {
  static const std::string kPaymentLines = " AND type = '" + std::string(1, kTenderLetter) +
                                           "' AND payment IS NOT NULL AND receipt IS NOT NULL";
  ForEachLineWhere(from, to, kPaymentLines, take);
}

void JournalReader::ForEachLineWhere(UtcMillis from, UtcMillis to, std::string_view condition,
                                     const std::function<void(const LineRow&)>& take) {
  Statement bounds(connection_.Handle(),
                   "SELECT min(seq), max(seq) FROM line WHERE at >= ?1 AND at < ?2");
  bounds.BindText(1, FormatUtcBound(from));
  bounds.BindText(2, FormatUtcBound(to));
  if (!Row(bounds) || bounds.IsNull(0)) {
    return;
  }
  Statement query(connection_.Handle(), std::string(kLineColumnsWithoutHashes) +
                                            "WHERE seq BETWEEN ?3 AND ?4 AND at >= ?1 AND at < ?2" +
                                            std::string(condition) + " ORDER BY seq");
  query.BindText(1, FormatUtcBound(from));
  query.BindText(2, FormatUtcBound(to));
  query.Bind(3, bounds.Int(0));
  query.Bind(4, bounds.Int(1));
  while (Row(query)) {
    take(LineRowOf(query));
  }
}

std::optional<KeptFigures> JournalReader::KeptFiguresOf(LocalDate from, LocalDate to) {
  int code = SQLITE_OK;
  std::optional<std::vector<KeptFigure>> figures =
      ReadKeptFigures(connection_.Handle(), from, to, code);
  if (code != SQLITE_OK && code != SQLITE_DONE && problem_.empty()) {
    problem_ =
        FillIn(OwnWords("journal", "cannot read the journal: %1"), {connection_.LastError()});
  }
  if (!figures) {
    return std::nullopt;
  }
  return KeptFigures{std::move(*figures), std::nullopt};
}

std::optional<std::string> TrigramQueryOf(std::string_view typed) {
  std::string query;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i <= typed.size(); ++i) {
    if (i < typed.size() && static_cast<unsigned char>(typed[i]) < 0x80) {
      continue;
    }
    if (i - runStart >= 3) {
      std::string phrase;
      for (const char character : typed.substr(runStart, i - runStart)) {
        phrase += character == '"' ? std::string("\"\"") : std::string(1, character);
      }
      query += (query.empty() ? "\"" : " AND \"") + phrase + "\"";
    }
    runStart = i + 1;
  }
  if (query.empty()) {
    return std::nullopt;
  }
  return query;
}

// The lines the index of texts offers for `typed`, the newest first, each checked against its
// text: the index reads the register's letters above 127 as other characters, so it offers more
// than it should, never less. Stops at `most`.
std::vector<LineRow> JournalReader::IndexedTextSearch(const std::string& trigrams,
                                                      std::string_view typed, std::size_t most) {
  std::vector<LineRow> lines;
  Statement candidates(connection_.Handle(),
                       "SELECT rowid FROM line_text WHERE line_text MATCH ?1 ORDER BY rowid DESC");
  candidates.BindText(1, trigrams);
  Statement line(connection_.Handle(),
                 std::string(kLineColumns) + "WHERE seq = ?1 AND instr(fold1252(text), ?2) > 0");
  const std::string folded = UpperCase1252(typed);
  while (lines.size() < most && Row(candidates)) {
    line.Bind(1, candidates.Int(0));
    line.BindBlob(2, folded);
    if (Row(line)) {
      lines.push_back(LineRowOf(line));
    }
    line.Reset();
  }
  return lines;
}

// Every line read in turn, the newest first: for words too short for the index.
std::vector<LineRow> JournalReader::ScannedTextSearch(std::string_view typed, std::size_t most) {
  std::vector<LineRow> lines;
  Statement query(
      connection_.Handle(),
      std::string(kLineColumns) + "WHERE instr(fold1252(text), ?1) > 0 ORDER BY seq DESC LIMIT ?2");
  query.BindBlob(1, UpperCase1252(typed));
  query.Bind(2, static_cast<std::int64_t>(most));
  while (Row(query)) {
    lines.push_back(LineRowOf(query));
  }
  return lines;
}

std::vector<LineRow> JournalReader::Search(std::string_view typed, std::size_t most) {
  if (typed.empty()) {
    return {};
  }
  const std::optional<std::string> trigrams = TrigramQueryOf(typed);
  std::vector<LineRow> byText =
      trigrams ? IndexedTextSearch(*trigrams, typed, most) : ScannedTextSearch(typed, most);
  std::vector<LineRow> byAmount;
  if (const std::optional<std::int64_t> amount = AmountOfSearch(typed)) {
    Statement query(connection_.Handle(),
                    std::string(kLineColumns) + "WHERE amount = ?1 ORDER BY seq DESC LIMIT ?2");
    query.Bind(1, *amount);
    query.Bind(2, static_cast<std::int64_t>(most));
    while (Row(query)) {
      byAmount.push_back(LineRowOf(query));
    }
  }
  // Both lists run from the newest; a line found both ways is shown once.
  std::vector<LineRow> lines;
  auto text = byText.begin();
  auto amount = byAmount.begin();
  while (lines.size() < most && (text != byText.end() || amount != byAmount.end())) {
    const bool takeText =
        amount == byAmount.end() || (text != byText.end() && text->sequence >= amount->sequence);
    LineRow& next = takeText ? *text++ : *amount++;
    if (lines.empty() || lines.back().sequence != next.sequence) {
      lines.push_back(std::move(next));
    }
  }
  return lines;
}

// A line of a sale: a receipt paid, not rung by the demonstration. Open sales and the
// demonstration's are left out of a day's figures. Each line's receipt is looked up by its
// number: a list of every paid receipt would be made anew for each day asked.
constexpr const char* kOfASale =
    " AND EXISTS (SELECT 1 FROM receipt WHERE number = line.receipt AND paid = 1 AND "
    "demonstration = 0)";

DaySummary JournalReader::SummaryOf(LocalDate day) {
  DaySummary summary;
  Statement receipts = QueryOfDay(connection_.Handle(),
                                  "SELECT count(*), coalesce(sum(total), 0) FROM receipt "
                                  "WHERE started_at >= ?1 AND started_at < ?2 AND "
                                  "paid = 1 AND demonstration = 0",
                                  day);
  if (Row(receipts)) {
    summary.receipts = receipts.Int(0);
    summary.total = receipts.Int(1);
  }

  Statement departments =
      QueryOfDay(connection_.Handle(),
                 std::string("SELECT department, sum(amount) FROM line WHERE at >= ?1 AND at < ?2 "
                             "AND amount_use = 'sale'") +
                     kOfASale + " GROUP BY department ORDER BY department",
                 day);
  while (Row(departments)) {
    if (departments.IsNull(0)) {
      summary.withoutDepartment = departments.Int(1);
    } else {
      summary.byDepartment.emplace_back(departments.Int(0), departments.Int(1));
    }
  }

  Statement hours =
      QueryOfDay(connection_.Handle(),
                 "SELECT CAST(strftime('%H', at, 'localtime') AS INTEGER), sum(amount) FROM line "
                 "WHERE at >= ?1 AND at < ?2 AND amount_use = 'sale'" +
                     std::string(kOfASale) + " GROUP BY 1",
                 day);
  while (Row(hours)) {
    const std::int64_t hour = hours.Int(0);
    if (hour >= 0 && hour < 24) {
      summary.byHour[static_cast<std::size_t>(hour)] += hours.Int(1);
    }
  }
  return summary;
}

std::optional<LocalDate> JournalReader::DayOfQuery(std::string_view sql, UtcMillis bound) {
  Statement query(connection_.Handle(), sql);
  query.BindText(1, FormatUtcBound(bound));
  if (!Row(query) || query.IsNull(0)) {
    return std::nullopt;
  }
  const std::optional<UtcMillis> at = ParseUtc(query.Text(0));
  if (!at) {
    return std::nullopt;
  }
  return LocalDateOf(*at);
}

std::optional<LocalDate> JournalReader::DayWithLinesBefore(LocalDate day) {
  return DayOfQuery("SELECT max(at) FROM line WHERE at < ?1", StartOfLocalDay(day));
}

std::optional<LocalDate> JournalReader::DayWithLinesAfter(LocalDate day) {
  return DayOfQuery("SELECT min(at) FROM line WHERE at >= ?1", StartOfLocalDay(NextDay(day)));
}

std::optional<LocalDate> JournalReader::FirstDay() {
  return DayOfQuery("SELECT min(at) FROM line WHERE at >= ?1", 0);
}

std::optional<LocalDate> JournalReader::LastDay() {
  return DayOfQuery("SELECT max(at) FROM line WHERE at >= ?1", 0);
}

std::string JournalReader::Problem() const {
  return IsOpen() ? problem_ : OwnWords("journal", "the journal is not open");
}

// Steps to the next row. A read that ends in an error, not at the last row (a damaged page, an I/O
// error), is kept as the reader's problem: the rows before it are not the whole answer.
bool JournalReader::Row(Statement& query) {
  const int code = query.Step();
  if (code != SQLITE_ROW && code != SQLITE_DONE && problem_.empty()) {
    problem_ =
        FillIn(OwnWords("journal", "cannot read the journal: %1"), {connection_.LastError()});
  }
  return code == SQLITE_ROW;
}

void JournalReader::Interrupt() {
  if (connection_.IsOpen()) {
    sqlite3_interrupt(connection_.Handle());
  }
}

std::int64_t JournalReader::LastSequence() {
  return connection_
      .QueryInt(
          "SELECT max(coalesce((SELECT max(seq) FROM line), 0), "
          "coalesce((SELECT max(seq) FROM traffic), 0))")
      .value_or(0);
}

std::vector<RegisterItem> JournalReader::RegisterSide(UtcMillis from, UtcMillis to) {
  std::vector<RegisterItem> items;
  Statement query(connection_.Handle(),
                  "SELECT seq, at, type, text FROM line WHERE at >= ?1 AND at < ?2 "
                  "UNION ALL SELECT seq, at, '', text FROM traffic "
                  "WHERE direction = 'in' AND at >= ?1 AND at < ?2 ORDER BY 1");
  query.BindText(1, FormatUtcBound(from));
  query.BindText(2, FormatUtcBound(to));
  while (Row(query)) {
    items.push_back(
        {query.Int(0), ParseUtc(query.Text(1)).value_or(0), query.Text(2) + query.Text(3)});
  }
  return items;
}

}  // namespace tillview::journal

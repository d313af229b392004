/*
 * Rings a seeded year of shop sales and writes it, line by line, through the program's own
 * ShopJournal into a journal file. RingSalesYear walks the days from oldest to lastDay and spreads
 * receiptsPerDay sales over twelve hours from 08:00 local time. Each Sale turns a header, items,
 * adjustments and a payment into PrintLineRecords that carry the running total, 1.5 s apart.
 * WriteSalesYear sets the journal's clock to each line's own time before handing it over, and
 * BatchingStore gathers the rows and commits them to the SQLite store in large batches. The same
 * year settings ring the same sales.
 */
#include "sales_year.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal/period_report.h"
#include "journal/shop_journal.h"
#include "journal/sqlite_store.h"
#include "panel/print_line_letters.h"

namespace tillview::bench {
namespace {

using journal::UtcMillis;

// The printer's line: 24 columns, the name in the first 11, the amount ending the line.
constexpr std::size_t kWidth = 24;
constexpr std::size_t kNameWidth = 11;

// Groups the digits in threes with dots and keeps the sign in front: 1234567 gives "1.234.567",
// and -4900 gives "-4.900" because the dot goes where three digits remain.
std::string Grouped(std::int64_t amount) {
  const std::string digits = std::to_string(amount < 0 ? -amount : amount);
  std::string grouped = amount < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += '.';
    }
    grouped += digits[i];
  }
  return grouped;
}

// Cuts the name to 11 columns and pads it, then right-aligns the amount so the line ends at column
// 24: "TOTAL" and 12345 give 11 + 7 spaces + "12.345". There is always at least one space, so a
// long amount makes the line wider than 24.
std::string AmountLine(std::string_view name, std::int64_t amount) {
  std::string line(name.substr(0, std::min(name.size(), kNameWidth)));
  line.resize(kNameWidth, ' ');
  const std::string printed = Grouped(amount);
  line.append(std::max<std::size_t>(1, kWidth - line.size() - printed.size()), ' ');
  return line + printed;
}

// Pads only on the left, by half the spare width rounded down: "THANK YOU" (9 characters) gets 7
// spaces. Text of 24 characters or more gets no padding.
std::string Centred(std::string_view text) {
  return std::string((kWidth - std::min(kWidth, text.size())) / 2, ' ') + std::string(text);
}

struct Article {
  const char* name;
  std::int32_t price;
  std::int16_t department;  // the PLU's department, as the article file gives it
};

// The demo shop's articles, with accented names in code page 1252 as the register prints them.
constexpr std::array<Article, 16> kArticles = {{
    {"LATTE 1 L", 1800, 2},
    {"PANE 500 G", 2200, 3},
    {"MOZZARELLA", 2500, 2},
    {"PARMIGIANO", 4900, 2},
    {"PASTA 500 G", 1300, 1},
    {"CAFF\xC8 250 G", 4500, 1},
    {"OLIO EXTRA", 9800, 1},
    {"MELE 1 KG", 2600, 4},
    {"ACQUA MIN.", 600, 5},
    {"VINO ROSSO", 6500, 5},
    {"DETERSIVO", 5900, 6},
    {"QUOTIDIANO", 1500, 7},
    {"FRANCOBOLLO", 800, 8},
    {"RICARICA", 20000, 12},
    {"UOVA, 6 PZ", 2900, 4},
    {"PI\xD9 GUSTO", 3300, 3},
}};

// One sale, line by line, as the register prints it and the mirror takes it.
class Sale {
 public:
  // take_ is held by reference, so the function passed in must outlive the Sale.
  Sale(UtcMillis startedAt, const std::function<void(UtcMillis, const PrintLineRecord&)>& take)
      : at_(startedAt), take_(take) {}

  void Header(std::int64_t number) {
    Print(kHeaderLetter, Centred("TILLVIEW SHOP"), {});
    Print(kHeaderLetter, Centred("1 MARKET STREET"), {});
    Print(kHeaderLetter, "RECEIPT " + std::to_string(number), {});
  }

  void Item(std::string_view name, std::int32_t amount, std::int16_t department) {
    PrintLineRecord line = OfSale(amount, LineOperation::kItem);
    line.department = department;
    Print('b', AmountLine(name, amount), line);
  }
  void Quantity(int quantity, const Article& article) {
    Print('b', std::to_string(quantity) + " X " + Grouped(article.price) + " EA", {});
    Item(article.name, quantity * article.price, article.department);
  }
  void Discount(int percent) {
    // Takes the percentage of the total so far, truncated toward zero: a total of 12345 at 10%
    // gives -1234, and OfSale then brings the total to 11111.
    const std::int32_t amount = -total_ * percent / 100;
    Print('b', AmountLine(std::to_string(percent) + "%-", amount),
          OfSale(amount, LineOperation::kAdjustment));
  }
  void Correction(std::int32_t amount) {
    Print('b', AmountLine("CORRECTION", -amount), OfSale(-amount, LineOperation::kCorrection));
  }

  // TOTAL, the tender and the change when there is one: the sale is paid.
  void Pay(PaymentKind payment, std::int32_t tendered) {
    // Payment lines are stamped with their saleTotal here, because Print stamps only the other
    // lines. With a total of 12345 and 15000 tendered, the tender and change lines carry -2655,
    // and the change line carries a change of 2655.
    PrintLineRecord total = OfPayment(payment);
    Print('c', AmountLine("TOTAL", total_), total);
    PrintLineRecord tender = OfPayment(payment);
    tender.use = AmountUse::kTender;
    tender.amount = tendered;
    tender.saleTotal = total_ - tendered;
    Print(kTenderLetter, AmountLine(TenderName(payment), tendered), tender);
    if (tendered > total_) {
      PrintLineRecord change = OfPayment(payment);
      change.saleTotal = total_ - tendered;
      change.change = tendered - total_;
      Print('e', AmountLine("CHANGE", tendered - total_), change);
    }
    Print('a', Centred("THANK YOU"), {});
  }

  std::int32_t Total() const { return total_; }

 private:
  static const char* TenderName(PaymentKind payment) {
    switch (payment) {
      case PaymentKind::kCheck:
        return "CHECK";
      case PaymentKind::kOther:
        return "MISC";
      default:
        return "CASH";
    }
  }

  // Adds the amount to the running total before Print stamps it, so each sale line's saleTotal
  // already includes the line itself.
  PrintLineRecord OfSale(std::int32_t amount, LineOperation operation) {
    total_ += amount;
    PrintLineRecord line;
    line.use = AmountUse::kSale;
    line.amount = amount;
    line.operation = operation;
    return line;
  }
  PrintLineRecord OfPayment(PaymentKind payment) const {
    PrintLineRecord line;
    line.operation = LineOperation::kPayment;
    line.payment = payment;
    return line;
  }

  void Print(char letter, const std::string& text, PrintLineRecord line) {
    line.typeLetter = letter;
    line.text = text;
    if (line.operation != LineOperation::kPayment) {
      line.saleTotal = total_;
    }
    take_(at_, line);
    // The next sale does not follow on from this clock: RingSalesYear starts each sale at its own
    // time slot.
    at_ += 1500;  // the printer's pace
  }

  UtcMillis at_;
  std::int32_t total_ = 0;
  const std::function<void(UtcMillis, const PrintLineRecord&)>& take_;
};

// Every sale draws from the one generator, so any change to the number or order of random() calls
// changes every later sale of the year.
void RingSale(std::mt19937& random, std::int64_t number, Sale& sale) {
  const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
  sale.Header(number);
  const int items = 1 + static_cast<int>(random() % 7);
  for (int i = 0; i < items; ++i) {
    const Article& article = kArticles[random() % kArticles.size()];
    // The chances are tried in turn, so each holds only when the earlier ones failed: a returned
    // item is 3% of the remaining 90%.
    if (chance(10)) {
      sale.Quantity(2 + static_cast<int>(random() % 3), article);
    } else if (chance(3)) {
      sale.Item(article.name, -article.price, article.department);  // an item given back
    } else if (chance(10)) {
      const std::int16_t department = static_cast<std::int16_t>(1 + random() % 8);
      sale.Item("REPARTO " + std::to_string(department),
                static_cast<std::int32_t>(500 + random() % 200 * 100), department);
    } else {
      sale.Item(article.name, article.price, article.department);
    }
  }
  if (chance(5)) {
    sale.Correction(kArticles[0].price);
  }
  if (chance(5) && sale.Total() > 0) {
    sale.Discount(10);
  }
  // The sale ends here before the payment kind is drawn, so open sales use fewer random numbers.
  if (chance(2) || sale.Total() <= 0) {
    return;  // left open: the next sale's header follows
  }
  const int kind = static_cast<int>(random() % 10);
  if (kind < 8) {
    // Cash, half of it exact, half of it rounded up to the next note.
    const std::int32_t note = chance(50) ? 1 : 5000;
    // Rounds up to a multiple of the note: a total of 12345 with a note of 5000 gives (12345 +
    // 4999) / 5000 * 5000 = 15000; a note of 1 keeps the exact total.
    sale.Pay(PaymentKind::kCash, (sale.Total() + note - 1) / note * note);
  } else {
    sale.Pay(kind == 8 ? PaymentKind::kCheck : PaymentKind::kOther, sale.Total());
  }
}

// A store that writes the program's rows many at a time: the journal hands it one row at a time,
// and it commits once enough have come (and at the end).
class BatchingStore : public journal::JournalStore {
 public:
  // Receipts are kept in a map by number, so a receipt that the journal updates again within a
  // batch is kept only as it last stood, and Flush passes receipts in number order.
  explicit BatchingStore(const std::filesystem::path& file) : store_(file) {}

  journal::StoreOutcome Open(journal::JournalTail& tail) override { return store_.Open(tail); }
  void Close() override {
    Flush();
    store_.Close();
  }
  bool IsOpen() const override { return store_.IsOpen(); }
  journal::StoreOutcome Append(std::span<const journal::JournalEntry> entries,
                               std::span<const journal::ReceiptRow> receipts) override {
    entries_.insert(entries_.end(), entries.begin(), entries.end());
    for (const journal::ReceiptRow& receipt : receipts) {
      receipts_[receipt.number] = receipt;
    }
    // Only entries count toward the batch size; receipts ride along with whichever entries go
    // next.
    return entries_.size() >= kBatch ? Flush() : journal::StoreOutcome{};
  }
  journal::StoreOutcome MoveAside(journal::UtcMillis now, journal::AsideReason why,
                                  std::string& keptAs) override {
    return store_.MoveAside(now, why, keptAs);
  }
  journal::StoreOutcome RowsFrom(std::int64_t first,
                                 std::vector<journal::JournalEntry>& rows) override {
    return store_.RowsFrom(first, rows);
  }
  void SetLockPatience(std::chrono::milliseconds patience) override {
    store_.SetLockPatience(patience);
  }
  std::string Where() const override { return store_.Where(); }

  journal::StoreOutcome Flush() {
    std::vector<journal::ReceiptRow> receipts;
    receipts.reserve(receipts_.size());
    for (auto& [number, receipt] : receipts_) {
      receipts.push_back(std::move(receipt));
    }
    journal::StoreOutcome outcome = store_.Append(entries_, receipts);
    // A failed write prints the detail and ends the whole process rather than returning an
    // outcome.
    if (!outcome.Ok()) {
      std::cerr << "year journal: " << outcome.detail << '\n';
      std::exit(1);
    }
    entries_.clear();
    receipts_.clear();
    return outcome;
  }

 private:
  static constexpr std::size_t kBatch = 50'000;
  journal::SqliteJournalStore store_;
  std::vector<journal::JournalEntry> entries_;
  std::map<std::int64_t, journal::ReceiptRow> receipts_;
};

}  // namespace

void RingSalesYear(const SalesYear& year,
                   const std::function<void(UtcMillis at, const PrintLineRecord&)>& take) {
  std::mt19937 random(year.seed);
  // Sales start kOpenFor / receiptsPerDay apart. At 500 a day that is 86.4 s, so the last one
  // starts at 19:58:33.6. The multiplication comes before the division to keep the milliseconds
  // exact.
  constexpr UtcMillis kOpening = 8 * 3600 * 1000;
  constexpr UtcMillis kOpenFor = 12 * 3600 * 1000;
  std::int64_t number = 0;
  // Counts down so the oldest day is rung first and the year ends on lastDay. Receipt numbers keep
  // rising across the whole year rather than starting again each day.
  for (int day = year.days - 1; day >= 0; --day) {
    const UtcMillis opening =
        journal::StartOfLocalDay(journal::DaysAfter(year.lastDay, -day)) + kOpening;
    for (int receipt = 0; receipt < year.receiptsPerDay; ++receipt) {
      Sale sale(opening + kOpenFor * receipt / year.receiptsPerDay, take);
      RingSale(random, ++number, sale);
    }
  }
}

YearWritten WriteSalesYear(const SalesYear& year, const std::filesystem::path& file) {
  // The journal's clock reads `now`, which each line sets to its own time just before the journal
  // takes it.
  UtcMillis now = 0;
  YearWritten written;
  auto store = std::make_unique<BatchingStore>(file);
  journal::ShopJournal shopJournal(
      std::move(store), [&now] { return now; }, nullptr, std::cerr);
  RingSalesYear(year, [&](UtcMillis at, const PrintLineRecord& line) {
    now = at;
    shopJournal.TakePrintLine(line);
    ++written.lines;
    // Counts header lines that start with "RECEIPT", so sales left open are counted as receipts
    // too.
    written.receipts += line.typeLetter == kHeaderLetter && line.text.starts_with("RECEIPT");
  });
  shopJournal.KeepEverythingAtEnd(std::chrono::seconds(10));
  return written;
}

}  // namespace tillview::bench

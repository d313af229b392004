/*
 * Turns a journal row into one tab-separated line of a recovery file and back. RecoveryLineOf
 * writes T for traffic or P2 for a print line, numbers in decimal and bytes in hex.
 * RowOfRecoveryLine splits the line on tabs and picks a reader by the first field; each reader
 * checks the field count and every field, and gives none on any mismatch. P and P2 lines share
 * their common fields through ReadSharedFields.
 */
#include "journal/recovery_line.h"

#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "journal/journal_schema.h"

namespace tillview::journal {
namespace {

constexpr char kSeparator = '\t';
constexpr std::string_view kPrintLineMark = "P2";
constexpr std::string_view kEarlierPrintLineMark = "P";
constexpr std::string_view kTrafficMark = "T";
// Hex writes lowercase; FromHex, through from_chars in base 16, reads either case.
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kDemonstration = "1";
constexpr std::string_view kNotDemonstration = "0";
// Fields of a print line: the mark, the figures, then the text; P2 has three more figures.
constexpr std::size_t kEarlierPrintLineFields = 9;
constexpr std::size_t kPrintLineFields = 12;
constexpr std::size_t kTrafficFields = 4;

// Two digits a byte, high half first: a line feed (0x0A) becomes "0a", so neither tabs nor line
// feeds of the register reach the line.
std::string Hex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kHexDigits[value >> 4];
    hex += kHexDigits[value & 0x0F];
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
  // Each pair must be read whole: "1g" stops from_chars after "1", the end check fails and the
  // text is refused.
  if (hex.size() % 2 != 0) {
    return std::nullopt;
  }
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (error != std::errc() || end != hex.data() + i + 2) {
      return std::nullopt;
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

// n tabs give n+1 fields and adjacent tabs an empty one; even an empty line gives one empty field,
// so fields[0] always exists.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(kSeparator, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return fields;
    }
    start = end + 1;
  }
}

// The whole text must be the number: empty text, a leading '+' or space, trailing characters and
// values out of the type's range (300 for a uint8_t) are all refused.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The journal's own name of an operation or payment key, or empty for none: anything else is not
// ours, and is not taken for "none".
bool ReadOperation(std::string_view name, LineOperation& operation) {
  // Whatever OperationNamed gives for a name, the text is taken only when naming the result gives
  // it back; value_or("") lets empty text match an operation without a name.
  operation = OperationNamed(name);
  return OperationName(operation).value_or("") == name;
}

bool ReadPayment(std::string_view name, PaymentKind& payment) {
  payment = PaymentNamed(name);
  return PaymentName(payment).value_or("") == name;
}

bool ReadDemonstration(std::string_view mark, bool& demonstration) {
  // Only "1" or "0"; anything else refuses the line.
  demonstration = mark == kDemonstration;
  return demonstration || mark == kNotDemonstration;
}

std::string PrintLineOf(const JournalEntry& row) {
  // The letter is hexed as one byte, so any letter fits; the field order here must match the
  // indices ReadSharedFields and the P2 reader use (0 mark to 11 text).
  std::string line = std::string(kPrintLineMark) + kSeparator + std::to_string(row.at) +
                     kSeparator + Hex(std::string_view(&row.typeLetter, 1));
  for (const std::int64_t number :
       {std::int64_t{static_cast<std::uint8_t>(row.use)}, std::int64_t{row.amount},
        std::int64_t{row.saleTotal}, std::int64_t{row.change}}) {
    line += kSeparator + std::to_string(number);
  }
  line += kSeparator + (row.department ? std::to_string(*row.department) : std::string());
  line += kSeparator + std::string(OperationName(row.operation).value_or(""));
  line += kSeparator + std::string(PaymentName(row.payment).value_or(""));
  line += kSeparator + std::string(row.demonstration ? kDemonstration : kNotDemonstration);
  return line + kSeparator + Hex(row.text) + '\n';
}

std::optional<JournalEntry> TrafficOf(const std::vector<std::string_view>& fields) {
  JournalEntry row;
  row.kind = JournalEntry::Kind::kTraffic;
  std::optional<std::string> text;
  // The count is checked before any field is read; the text is decoded only when the earlier
  // checks passed.
  if (fields.size() != kTrafficFields || !ReadNumber(fields[1], row.at) ||
      (fields[2] != "in" && fields[2] != "out") || !(text = FromHex(fields[3]))) {
    return std::nullopt;
  }
  row.direction =
      fields[2] == "in" ? TrafficDirection::kFromRegister : TrafficDirection::kToRegister;
  row.text = std::move(*text);
  return row;
}

// The fields both versions of a print line share: the time, the letter, the figures and the
// text, which is the last field.
bool ReadSharedFields(const std::vector<std::string_view>& fields, JournalEntry& row) {
  std::uint8_t use = 0;
  // Values above AmountUse::kTender are refused, so the cast below yields only values up to it.
  if (!ReadNumber(fields[1], row.at) || !ReadNumber(fields[3], use) ||
      use > static_cast<std::uint8_t>(AmountUse::kTender) || !ReadNumber(fields[4], row.amount) ||
      !ReadNumber(fields[5], row.saleTotal) || !ReadNumber(fields[6], row.change)) {
    return false;
  }
  const std::optional<std::string> letter = FromHex(fields[2]);
  // The text is the last field whatever the version: index 8 in P, 11 in P2.
  std::optional<std::string> text = FromHex(fields.back());
  std::int16_t department = 0;
  // An empty department field means none; anything else must be a number within int16_t.
  if (!letter || letter->size() != 1 || !text ||
      (!fields[7].empty() && !ReadNumber(fields[7], department))) {
    return false;
  }
  row.typeLetter = (*letter)[0];
  row.use = static_cast<AmountUse>(use);
  if (!fields[7].empty()) {
    row.department = department;
  }
  row.text = std::move(*text);
  return true;
}

std::optional<JournalEntry> PrintLineOf(const std::vector<std::string_view>& fields) {
  JournalEntry row;
  // The count is checked first, since ReadSharedFields reads fields up to index 7 without
  // checking.
  if (fields.size() != kPrintLineFields || !ReadSharedFields(fields, row) ||
      !ReadOperation(fields[8], row.operation) || !ReadPayment(fields[9], row.payment) ||
      !ReadDemonstration(fields[10], row.demonstration)) {
    return std::nullopt;
  }
  return row;
}

std::optional<JournalEntry> EarlierPrintLineOf(const std::vector<std::string_view>& fields) {
  JournalEntry row;
  // A P line leaves operation, payment and demonstration as a fresh JournalEntry holds them.
  if (fields.size() != kEarlierPrintLineFields || !ReadSharedFields(fields, row)) {
    return std::nullopt;
  }
  return row;
}

}  // namespace

std::string RecoveryLineOf(const JournalEntry& row) {
  if (row.kind == JournalEntry::Kind::kPrintLine) {
    return PrintLineOf(row);
  }
  return std::string(kTrafficMark) + kSeparator + std::to_string(row.at) + kSeparator +
         (row.direction == TrafficDirection::kFromRegister ? "in" : "out") + kSeparator +
         Hex(row.text) + '\n';
}

std::optional<JournalEntry> RowOfRecoveryLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  // Marks are compared whole, so "P2" is never read as "P"; an unknown mark gives none.
  if (fields[0] == kTrafficMark) {
    return TrafficOf(fields);
  }
  if (fields[0] == kPrintLineMark) {
    return PrintLineOf(fields);
  }
  return fields[0] == kEarlierPrintLineMark ? EarlierPrintLineOf(fields) : std::nullopt;
}

}  // namespace tillview::journal

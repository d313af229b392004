#include "journal/recovery_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "words/own_words.h"

namespace tillview::journal {
namespace {

constexpr char kSeparator = '\t';
constexpr std::string_view kPrintLineMark = "P";
constexpr std::string_view kTrafficMark = "T";
constexpr std::string_view kHexDigits = "0123456789abcdef";
// A day of rows at the register's fastest is far below this; a larger file is not ours.
constexpr off_t kLargestFile = off_t{512} * 1024 * 1024;

std::filesystem::path StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    return std::filesystem::path(state) / "tillview";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "state" / "tillview";
  }
  return {};
}

// The register's bytes may be anything, tabs and line feeds included: they are kept as hex.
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

std::string LineOf(const JournalEntry& row) {
  const std::string at = std::to_string(row.at);
  if (row.kind == JournalEntry::Kind::kTraffic) {
    return std::string(kTrafficMark) + kSeparator + at + kSeparator +
           (row.direction == TrafficDirection::kFromRegister ? "in" : "out") + kSeparator +
           Hex(row.text) + '\n';
  }
  std::string line = std::string(kPrintLineMark) + kSeparator + at + kSeparator +
                     Hex(std::string_view(&row.typeLetter, 1));
  for (const std::int64_t number :
       {std::int64_t{static_cast<std::uint8_t>(row.use)}, std::int64_t{row.amount},
        std::int64_t{row.saleTotal}, std::int64_t{row.change}}) {
    line += kSeparator + std::to_string(number);
  }
  line += kSeparator + (row.department ? std::to_string(*row.department) : std::string());
  return line + kSeparator + Hex(row.text) + '\n';
}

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

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<JournalEntry> TrafficOf(const std::vector<std::string_view>& fields) {
  JournalEntry row;
  row.kind = JournalEntry::Kind::kTraffic;
  std::optional<std::string> text;
  if (fields.size() != 4 || !ReadNumber(fields[1], row.at) ||
      (fields[2] != "in" && fields[2] != "out") || !(text = FromHex(fields[3]))) {
    return std::nullopt;
  }
  row.direction =
      fields[2] == "in" ? TrafficDirection::kFromRegister : TrafficDirection::kToRegister;
  row.text = std::move(*text);
  return row;
}

std::optional<JournalEntry> PrintLineOf(const std::vector<std::string_view>& fields) {
  JournalEntry row;
  std::uint8_t use = 0;
  if (fields.size() != 9 || !ReadNumber(fields[1], row.at) || !ReadNumber(fields[3], use) ||
      use > static_cast<std::uint8_t>(AmountUse::kTender) || !ReadNumber(fields[4], row.amount) ||
      !ReadNumber(fields[5], row.saleTotal) || !ReadNumber(fields[6], row.change)) {
    return std::nullopt;
  }
  const std::optional<std::string> letter = FromHex(fields[2]);
  std::optional<std::string> text = FromHex(fields[8]);
  std::int16_t department = 0;
  if (!letter || letter->size() != 1 || !text ||
      (!fields[7].empty() && !ReadNumber(fields[7], department))) {
    return std::nullopt;
  }
  row.typeLetter = (*letter)[0];
  row.use = static_cast<AmountUse>(use);
  if (!fields[7].empty()) {
    row.department = department;
  }
  row.text = std::move(*text);
  return row;
}

std::optional<JournalEntry> RowOf(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields[0] == kTrafficMark) {
    return TrafficOf(fields);
  }
  return fields[0] == kPrintLineMark ? PrintLineOf(fields) : std::nullopt;
}

// `english` (marked with OWN_WORDS) names the file as %1 and the system's reason as %2. The
// reason is taken first: looking the words up may set errno.
std::string SystemProblem(const char* english, const std::filesystem::path& file) {
  const std::string reason = std::strerror(errno);
  return FillIn(OwnWords("journal", english), {file.string(), reason});
}

// Makes the folder and its missing parents for the user alone.
bool MakeFolder(const std::filesystem::path& folder, std::string& problem) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      problem = SystemProblem(OWN_WORDS("journal", "cannot make %1: %2"), made);
      return false;
    }
  }
  return true;
}

// Opens for writing a regular file of the user's alone (a link is not followed).
int OpenToWrite(const std::filesystem::path& file, int flags, std::string& problem) {
  if (!MakeFolder(file.parent_path(), problem)) {
    return -1;
  }
  const int descriptor =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      ::fchmod(descriptor, 0600) != 0) {
    problem = SystemProblem(OWN_WORDS("journal", "cannot write %1: %2"), file);
    if (descriptor >= 0) {
      ::close(descriptor);
    }
    return -1;
  }
  return descriptor;
}

bool WriteRows(int descriptor, std::span<const JournalEntry> rows) {
  std::string text;
  for (const JournalEntry& row : rows) {
    text += LineOf(row);
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(descriptor) == 0;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::string& problem) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
    problem = SystemProblem(OWN_WORDS("journal", "cannot read %1: %2"), file);
    if (descriptor >= 0) {
      ::close(descriptor);
    }
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode) || status.st_size > kLargestFile) {
    ::close(descriptor);
    problem = FillIn(OwnWords("journal", "%1 is not a file of waiting rows"), {file.string()});
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::read(descriptor, bytes.data() + got, bytes.size() - got);
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read <= 0) {
      break;
    }
    got += static_cast<std::size_t>(read);
  }
  ::close(descriptor);
  bytes.resize(got);
  return bytes;
}

}  // namespace

std::filesystem::path RecoveryFileFor(const std::filesystem::path& journalFile) {
  const std::filesystem::path folder = StateFolder();
  if (folder.empty()) {
    return {};
  }
  // The journal's whole path, made a name: "%2Fhome%2Fshop%2Fjournal.sqlite".
  std::string name;
  for (const char character : std::filesystem::absolute(journalFile).lexically_normal().string()) {
    if (character == '/' || character == '%') {
      name += character == '/' ? "%2F" : "%25";
    } else {
      name += character;
    }
  }
  return folder / (name + ".waiting");
}

bool AppendToRecoveryFile(const std::filesystem::path& file, std::span<const JournalEntry> rows,
                          std::string& problem) {
  const int descriptor = OpenToWrite(file, O_APPEND, problem);
  if (descriptor < 0) {
    return false;
  }
  const bool written = WriteRows(descriptor, rows);
  if (!written) {
    problem = SystemProblem(OWN_WORDS("journal", "cannot write %1: %2"), file);
  }
  ::close(descriptor);
  return written;
}

bool ReplaceRecoveryFile(const std::filesystem::path& file, std::span<const JournalEntry> rows,
                         std::string& problem) {
  const std::filesystem::path fresh = file.string() + ".new";
  const int descriptor = OpenToWrite(fresh, O_TRUNC, problem);
  if (descriptor < 0) {
    return false;
  }
  const bool written = WriteRows(descriptor, rows);
  ::close(descriptor);
  if (!written || ::rename(fresh.c_str(), file.c_str()) != 0) {
    problem = SystemProblem(OWN_WORDS("journal", "cannot write %1: %2"), file);
    return false;
  }
  return true;
}

RecoveredRows ReadRecoveryFile(const std::filesystem::path& file) {
  RecoveredRows recovered;
  const std::optional<std::string> bytes = ReadWhole(file, recovered.problem);
  if (!bytes) {
    return recovered;
  }
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (std::optional<JournalEntry> row = RowOf(line)) {
      recovered.rows.push_back(std::move(*row));
    } else {
      ++recovered.unreadable;  // a line cut short by a power cut, or not ours
    }
  }
  return recovered;
}

}  // namespace tillview::journal

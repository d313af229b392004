/*
 * Keeps the files the journal keeps apart from itself in the user's state folder: the recovery
 * file of waiting rows and the numbering mark. Each path is built from the journal's whole path,
 * escaped to fit in one file name. Every write goes through OpenToWrite, which makes the missing
 * folders and takes only a regular file. Rows become lines through RecoveryLineOf, are written
 * whole and synced. Reading goes through ReadWhole, which bounds the size, and RowOfRecoveryLine
 * turns each line back into a row.
 */
#include "journal/recovery_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#include "journal/recovery_line.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// A day of rows at the register's fastest is far below this; a larger file is not ours.
constexpr off_t kLargestFile = off_t{512} * 1024 * 1024;

// XDG_STATE_HOME when it is absolute, else a folder under HOME; an empty path when neither is
// absolute, which StateFileFor passes on as "no file".
std::filesystem::path StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A value that does not begin with '/' is treated as if unset.
  if (state != nullptr && state[0] == '/') {
    return std::filesystem::path(state) / "tillview";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "state" / "tillview";
  }
  return {};
}

// The journal's whole path, made a name: "%2Fhome%2Fshop%2Fjournal.sqlite" and an ending.
std::string NameInStateFolder(const std::filesystem::path& journalFile, std::string_view ending) {
  std::string name;
  // lexically_normal folds "." and ".." parts, so "/home/shop/./journal.sqlite" and
  // "/home/shop/journal.sqlite" give one name; symbolic links are not resolved.
  for (const char character : std::filesystem::absolute(journalFile).lexically_normal().string()) {
    // '%' is escaped as well, so the mapping can be undone: a literal "%2F" in a path becomes
    // "%252F" and stays apart from an escaped slash.
    if (character == '/' || character == '%') {
      name += character == '/' ? "%2F" : "%25";
    } else {
      name += character;
    }
  }
  return name + std::string(ending);
}

// The name alone, with no folder: the runtime fallback puts it in a folder of its own.
std::string WaitingFileName(const std::filesystem::path& journalFile) {
  return NameInStateFolder(journalFile, ".waiting");
}

// The first word of a numbering mark; ReadNumberingMark takes no file whose first word differs.
constexpr const char* kMarkWord = "tillview-numbers";

// `english` (marked with OWN_WORDS) names the file as %1 and the system's reason as %2. The
// reason is taken first: looking the words up may set errno.
std::string SystemProblem(const char* english, const std::filesystem::path& file) {
  const std::string reason = std::strerror(errno);
  return FillIn(OwnWords("journal", english), {file.string(), reason});
}

// Makes the folder and its missing parents for the user alone.
bool MakeFolder(const std::filesystem::path& folder, std::string& problem) {
  std::filesystem::path made;
  // A path's parts come root first ("/", "home", "shop"), so each folder is made from the root
  // down; one already there (EEXIST) is passed over and keeps its own mode.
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
  // O_NOFOLLOW makes the open fail when the last part is a symbolic link; O_NONBLOCK keeps the
  // open of a FIFO from waiting for a reader, and fstat then refuses it as not regular.
  const int descriptor =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
  struct stat status {};
  // The mode given to open applies only to a file it creates, so fchmod brings an existing file
  // down to 0600 too.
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

// All lines are built first and then written in a loop, since a write may take fewer bytes than
// asked; true only when every byte was written and fsync succeeded.
bool WriteRows(int descriptor, std::span<const JournalEntry> rows) {
  std::string text;
  for (const JournalEntry& row : rows) {
    text += RecoveryLineOf(row);
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes counts as a failure as well, so the loop cannot spin without progress.
    if (written <= 0) {
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(descriptor) == 0;
}

// Nothing, with the reason in `problem`, when the file cannot be opened, is not regular or exceeds
// kLargestFile (512 MiB).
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
  // The buffer is sized from fstat; a file that shrinks meanwhile ends the loop early and resize
  // drops the unread tail.
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::read(descriptor, bytes.data() + got, bytes.size() - got);
    if (read < 0 && errno == EINTR) {
      continue;
    }
    // Zero means end of file; any other error also ends the loop, with what was read so far.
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

std::filesystem::path StateFileFor(const std::filesystem::path& journalFile,
                                   std::string_view ending) {
  const std::filesystem::path folder = StateFolder();
  // With XDG_STATE_HOME=/s, journal "/home/shop/journal.sqlite" and ending ".waiting" give
  // "/s/tillview/%2Fhome%2Fshop%2Fjournal.sqlite.waiting".
  return folder.empty() ? std::filesystem::path() : folder / NameInStateFolder(journalFile, ending);
}

std::filesystem::path RecoveryFileFor(const std::filesystem::path& journalFile) {
  return StateFileFor(journalFile, ".waiting");
}

std::vector<std::filesystem::path> RecoveryFallbacksFor(const std::filesystem::path& journalFile) {
  // The places in the order they are to be tried; the runtime folder is added only when
  // XDG_RUNTIME_DIR is absolute.
  std::vector<std::filesystem::path> places = {journalFile.string() + ".waiting"};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    places.push_back(std::filesystem::path(runtime) / "tillview" / WaitingFileName(journalFile));
  }
  return places;
}

std::filesystem::path NumberingMarkFor(const std::filesystem::path& journalFile) {
  return StateFileFor(journalFile, ".numbers");
}

NumberingMarkWriter::~NumberingMarkWriter() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

bool NumberingMarkWriter::Write(const NumbersGiven& numbers, std::string& problem) {
  // The file is opened at the first write, and again after a failed write closed it, so the next
  // call retries; O_TRUNC acts only at that open.
  if (descriptor_ < 0) {
    descriptor_ = OpenToWrite(file_, O_TRUNC, problem);
    if (descriptor_ < 0) {
      return false;
    }
  }
  // Numbers of a fixed width: each line covers the one before whole.
  char line[64];
  // "tillview-numbers" is 16 characters, so each line is 16+1+20+1+20+1 = 59 bytes, within the
  // buffer; pwrite at offset 0 puts it over the earlier one byte for byte.
  const int length = std::snprintf(line, sizeof line, "%s %020lld %020lld\n", kMarkWord,
                                   static_cast<long long>(numbers.lastSequence),
                                   static_cast<long long>(numbers.lastReceiptNumber));
  // A short write counts as a failure; resetting the descriptor makes the next Write reopen the
  // file.
  if (::pwrite(descriptor_, line, static_cast<std::size_t>(length), 0) != length) {
    problem = SystemProblem(OWN_WORDS("journal", "cannot write %1: %2"), file_);
    ::close(descriptor_);
    descriptor_ = -1;
    return false;
  }
  return true;
}

NumbersGiven ReadNumberingMark(const std::filesystem::path& file) {
  std::string problem;
  std::error_code error;
  // A missing file is a plain "no mark" and is not passed to ReadWhole; every refusal below gives
  // zeros and drops the reason.
  if (file.empty() || !std::filesystem::exists(file, error)) {
    return {};
  }
  const std::optional<std::string> bytes = ReadWhole(file, problem);
  // A well-formed mark is 59 bytes, so anything over 100 is not one.
  if (!bytes || bytes->size() > 100) {
    return {};
  }
  std::istringstream line(*bytes);
  std::string word;
  NumbersGiven numbers;
  if (!(line >> word >> numbers.lastSequence >> numbers.lastReceiptNumber) || word != kMarkWord ||
      numbers.lastSequence < 0 || numbers.lastReceiptNumber < 0) {
    return {};
  }
  return numbers;
}

bool AppendToRecoveryFile(const std::filesystem::path& file, std::span<const JournalEntry> rows,
                          std::string& problem) {
  // O_APPEND puts each write at the end, after the rows already waiting.
  const int descriptor = OpenToWrite(file, O_APPEND, problem);
  if (descriptor < 0) {
    return false;
  }
  const bool written = WriteRows(descriptor, rows);
  if (!written) {
    // The reason is taken from errno as the failing write or fsync left it.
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
  // A failed write skips the rename, so the file keeps its old rows.
  if (!written || ::rename(fresh.c_str(), file.c_str()) != 0) {
    problem = SystemProblem(OWN_WORDS("journal", "cannot write %1: %2"), file);
    return false;
  }
  return true;
}

// Rows are read in file order; `problem` is set only when the file cannot be read at all, and then
// there are no rows.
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
    // A line cut short by a power cut lacks its line feed, wherever it was cut: a demonstration's
    // print line cut before its mark would otherwise read as a sale.
    std::optional<JournalEntry> row;
    // With "T…\nP2…" and no final line feed, the T line is read and the P2 line is counted
    // unreadable.
    if (end != std::string_view::npos) {
      row = RowOfRecoveryLine(line);
    }
    if (row) {
      recovered.rows.push_back(std::move(*row));
    } else {
      ++recovered.unreadable;  // cut short, or not ours
    }
  }
  return recovered;
}

}  // namespace tillview::journal

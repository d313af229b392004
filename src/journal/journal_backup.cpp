#include "journal/journal_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "readers/file_holders.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// Pages copied a step: the program's writes wait at most one step.
constexpr int kPagesPerStep = 64;
// While the program holds its lock, the next step is tried after this pause.
constexpr int kBusyPauseMilliseconds = 20;

std::string SystemWords(int systemError) {
  return systemError != 0 ? std::string(std::strerror(systemError)) : std::string();
}

// SQLite's words, with the system's reason where it gave one: "disk I/O error (No space left on
// device)".
std::string Failure(int code, int systemError) {
  if (code == SQLITE_FULL || systemError == ENOSPC) {
    return OwnWords("journal backup", "the disk is full");
  }
  std::string words = sqlite3_errstr(code);
  if (const std::string why = SystemWords(systemError); !why.empty()) {
    words += " (" + why + ")";
  }
  return words;
}

// The hidden name of a copy under way to `target`, with mkostemp's six letters at its end.
std::string TemporaryPattern(const std::filesystem::path& target) {
  return (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
}

// Copies to `target` that a killed backup left behind: hidden files of the copy's pattern that no
// process holds open (a copy under way holds its file from the start to the end).
void RemoveLeftCopies(const std::filesystem::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  constexpr std::size_t kLetters = 6;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(target.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() == prefix.size() + kLetters && name.starts_with(prefix) &&
        entry->is_regular_file() && FindFileHolders(entry->path()).empty()) {
      std::error_code ignored;
      std::filesystem::remove(entry->path(), ignored);
    }
  }
}

// A hidden file beside the target, made for this copy alone and held open by `descriptor` until
// the copy is done, so that another backup never takes it for one left behind.
std::string MakeTemporaryFile(const std::filesystem::path& target, std::filesystem::path& made,
                              int& descriptor) {
  std::string pattern = TemporaryPattern(target);
  descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) {
    const std::string reason = std::strerror(errno);
    return FillIn(OwnWords("journal backup", "cannot write in %1: %2"),
                  {target.parent_path().string(), reason});
  }
  made = pattern;
  return {};
}

std::string OpenJournal(const std::filesystem::path& journal, Connection& source) {
  std::error_code error;
  if (!std::filesystem::exists(journal, error)) {
    return FillIn(OwnWords("journal backup", "the shop has no journal yet (%1)"),
                  {journal.string()});
  }
  if (!std::filesystem::is_regular_file(journal, error)) {
    return FillIn(OwnWords("journal backup", "%1 is not a regular file"), {journal.string()});
  }
  int systemError = 0;
  if (const int code = source.Open(journal, SQLITE_OPEN_READONLY, &systemError);
      code != SQLITE_OK) {
    return FillIn(OwnWords("journal backup", "cannot open %1: %2"),
                  {journal.string(), Failure(code, systemError)});
  }
  int queryCode = SQLITE_OK;
  if (source.QueryInt("PRAGMA application_id", &queryCode).value_or(0) != kApplicationId) {
    return FillIn(OwnWords("journal backup", "%1 is not a Tillview journal"), {journal.string()});
  }
  return {};
}

// Copies every page of `source` into `copy`, starting again after each write of the program.
std::string CopyPages(Connection& source, Connection& copy) {
  sqlite3_backup* backup = sqlite3_backup_init(copy.Handle(), "main", source.Handle(), "main");
  if (backup == nullptr) {
    return Failure(sqlite3_extended_errcode(copy.Handle()), sqlite3_system_errno(copy.Handle()));
  }
  int code = SQLITE_OK;
  do {
    code = sqlite3_backup_step(backup, kPagesPerStep);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
      sqlite3_sleep(kBusyPauseMilliseconds);
    }
  } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (code != SQLITE_DONE) {
    return Failure(code, sqlite3_system_errno(copy.Handle()));
  }
  return {};
}

// The copy's bytes on the disk before its name is given, and the name on the disk after.
std::string Settle(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0 || ::fsync(descriptor) != 0) {
    const int why = errno;
    if (descriptor >= 0) {
      ::close(descriptor);
    }
    return Failure(SQLITE_IOERR, why);
  }
  ::close(descriptor);
  return {};
}

std::string MakeCopy(Connection& source, const std::filesystem::path& temporary) {
  Connection copy;
  int systemError = 0;
  const int code = copy.Open(temporary, SQLITE_OPEN_READWRITE, &systemError);
  if (code != SQLITE_OK) {
    return Failure(code, systemError);
  }
  if (std::string problem = CopyPages(source, copy); !problem.empty()) {
    return problem;
  }
  // A copy in one file: no write-ahead log beside it on the stick.
  if (copy.Execute("PRAGMA journal_mode=DELETE") != SQLITE_OK) {
    return Failure(sqlite3_extended_errcode(copy.Handle()), sqlite3_system_errno(copy.Handle()));
  }
  copy.Close();
  return Settle(temporary);
}

// Why the copy must not take the place of `target`: it is the journal itself (by another name, a
// link or a hard link), or another process holds it open and would write on into the old file
// once the copy's rename took its name, losing all it wrote after.
std::string WhyNotReplace(const std::filesystem::path& journal,
                          const std::filesystem::path& target) {
  std::error_code error;
  if (std::filesystem::equivalent(journal, target, error) && !error) {
    return FillIn(OwnWords("journal backup", "%1 is the journal itself"), {target.string()});
  }
  const std::vector<FileHolder> holders = FindFileHolders(target);
  if (!holders.empty()) {
    return FillIn(OwnWords("journal backup",
                           "%1 is open in %2 (process %3), which would go on writing into the "
                           "file the copy replaced"),
                  {target.string(), holders.front().program, std::to_string(holders.front().pid)});
  }
  return {};
}

}  // namespace

std::string BackUpJournal(const std::filesystem::path& journal,
                          const std::filesystem::path& target) {
  Connection source;
  if (std::string problem = OpenJournal(journal, source); !problem.empty()) {
    return problem;
  }
  const std::filesystem::path absoluteTarget = std::filesystem::absolute(target);
  if (std::string refusal = WhyNotReplace(journal, absoluteTarget); !refusal.empty()) {
    return FillIn(OwnWords("journal backup", "cannot back up the journal to %1: %2"),
                  {absoluteTarget.string(), refusal});
  }
  RemoveLeftCopies(absoluteTarget);
  std::filesystem::path temporary;
  int held = -1;
  if (std::string problem = MakeTemporaryFile(absoluteTarget, temporary, held); !problem.empty()) {
    return problem;
  }
  std::string problem = MakeCopy(source, temporary);
  ::close(held);
  if (problem.empty() && ::rename(temporary.c_str(), absoluteTarget.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    problem = FillIn(OwnWords("journal backup", "cannot name the copy %1: %2"),
                     {absoluteTarget.string(), reason});
  }
  if (!problem.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    std::filesystem::remove(temporary.string() + "-journal", ignored);
    std::filesystem::remove(temporary.string() + "-wal", ignored);
    return FillIn(OwnWords("journal backup", "cannot back up the journal to %1: %2"),
                  {absoluteTarget.string(), problem});
  }
  Settle(absoluteTarget.parent_path());
  return {};
}

}  // namespace tillview::journal

/*
 * Reads, writes and finds the chain head kept outside the journal: a short text file with the last
 * sequence and hash, the head stored in a journal copy, and the newest daily copy. HeadMarkKeeper
 * opens its file only when a mark is first written and keeps the descriptor open. It rewrites the
 * whole mark at offset 0 each time, since every mark has the same length. It remembers the last
 * sequence it wrote, so the mark only moves forward.
 */
#include "journal/head_mark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "journal/daily_copies.h"
#include "journal/recovery_file.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {
namespace {

// "tillview chain head\nseq 00000000000000000042\nhash <64 hex digits>\n": of one length
// whatever the number, so that each mark is written over the last in place.
std::string MarkText(const HeadMark& mark) {
  // Twenty digits and the terminating null.
  char number[21];
  std::snprintf(number, sizeof number, "%020lld", static_cast<long long>(mark.sequence));
  return "tillview chain head\nseq " + std::string(number) + "\nhash " + FullHex(mark.hash) + "\n";
}

constexpr std::string_view kMarkSuffix = ".head";

}  // namespace

std::filesystem::path HeadMarkFileFor(const std::filesystem::path& journalFile) {
  return StateFileFor(journalFile, kMarkSuffix);
}

std::optional<HeadMark> ReadHeadMark(const std::filesystem::path& file) {
  // A pipe or a device planted under the mark's name is never read: it would wait or never end.
  std::error_code error;
  // The size is checked before reading, so a large file is never read in.
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) > 256 || error) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Checked again after reading, as the file may have grown in between.
  if (text.size() > 256 || !text.starts_with("tillview chain head\nseq ")) {
    return std::nullopt;
  }
  const std::size_t hashAt = text.find("\nhash ");
  if (hashAt == std::string::npos) {
    return std::nullopt;
  }
  HeadMark mark;
  try {
    // 24 is the length of "tillview chain head\nseq "; stoll reads the digits from there and
    // throws on none or on overflow.
    mark.sequence = std::stoll(text.substr(24, hashAt - 24));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // 6 skips "\nhash "; a shorter tail gives fewer than 64 characters, which ChainHashFromHex must
  // refuse.
  const std::optional<ChainHash> hash = ChainHashFromHex(text.substr(hashAt + 6, 64));
  if (!hash) {
    return std::nullopt;
  }
  mark.hash = *hash;
  return mark;
}

std::optional<HeadMark> HeadOfJournalCopy(const std::filesystem::path& copy) {
  Connection connection;
  if (connection.Open(copy, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    return std::nullopt;
  }
  Statement head(connection.Handle(), "SELECT seq, hash FROM chain_head WHERE id = 1");
  if (head.Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  const std::optional<ChainHash> hash = ChainHashFrom(head.Text(1));
  if (!hash) {
    return std::nullopt;
  }
  return HeadMark{head.Int(0), *hash};
}

std::optional<std::filesystem::path> NewestDailyCopy(const std::filesystem::path& folder) {
  std::optional<std::filesystem::path> newest;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // "journal-2025-05-12.sqlite": the names sort by their days.
    if (name.size() == DailyCopyName({2025, 1, 1}).string().size() &&
        name.starts_with("journal-") && name.ends_with(".sqlite") && entry.is_regular_file(error) &&
        (!newest || name > newest->filename().string())) {
      newest = entry.path();
    }
  }
  return newest;
}

HeadMarkKeeper::~HeadMarkKeeper() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

void HeadMarkKeeper::Keep(const HeadMark& head) {
  if (file_.empty()) {
    return;
  }
  // The first Keep reads the file once; a missing or unreadable mark counts as sequence 0.
  if (!kept_) {
    const std::optional<HeadMark> there = ReadHeadMark(file_);
    kept_ = there ? there->sequence : 0;
  }
  // An equal or lower head is never written.
  if (head.sequence <= *kept_) {
    return;
  }
  if (descriptor_ < 0) {
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps the open from waiting on a FIFO;
    // fstat then turns away anything not regular.
    descriptor_ =
        ::open(file_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    struct stat status {};
    if (descriptor_ >= 0 && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
      ::close(descriptor_);
      descriptor_ = -1;
    }
    if (descriptor_ < 0) {
      return;  // the mark is a second witness: a journal without one goes on all the same
    }
  }
  const std::string text = MarkText(head);
  // After a failed or short write, `kept_` stays as it was, so the next Keep writes again through
  // the open descriptor.
  if (::pwrite(descriptor_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
    kept_ = head.sequence;
  }
}

void HeadMarkKeeper::Forget() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!file_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  // Set to 0 rather than emptied, so the next Keep does not read the removed file and writes any
  // head above 0 into a new one.
  kept_ = 0;
}

}  // namespace tillview::journal

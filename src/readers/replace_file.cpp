/*
 * Writes bytes to a temporary file that mkostemp creates in the target's folder. The write loop
 * continues after partial writes, and then the file is synced, given its rights, closed and
 * renamed over the target. On any failure the temporary file is removed and a message is returned;
 * an empty string means the target now holds the bytes.
 */
#include "readers/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "words/own_words.h"

namespace tillview {

std::string ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
  // The temporary file lies in the same folder so that rename stays within one filesystem;
  // mkostemp replaces the six X's with a unique suffix.
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    const std::string reason = std::strerror(errno);
    return FillIn(OwnWords("shop files", "cannot write in %1: %2"),
                  {target.parent_path().string(), reason});
  }
  std::size_t written = 0;
  int failure = 0;
  while (written < bytes.size() && failure == 0) {
    const ssize_t wrote = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    // An interrupted write is retried, and a partial write continues from the number of bytes
    // written so far.
    if (wrote < 0 && errno != EINTR) {
      failure = errno;
    } else if (wrote > 0) {
      written += static_cast<std::size_t>(wrote);
    }
  }
  if (failure == 0 && ::fsync(descriptor) != 0) {
    failure = errno;
  }
  // The new file keeps the rights of the one it replaces; a first one is readable by all, as a
  // file the shop's tools read.
  struct stat previous {};
  // When there is no target yet, stat fails and 0644 is used instead.
  const mode_t rights = ::stat(target.c_str(), &previous) == 0 ? (previous.st_mode & 07777) : 0644;
  ::fchmod(descriptor, rights);
  ::close(descriptor);
  // The target is replaced only when the write and the sync both succeeded.
  if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = errno;
  }
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return FillIn(OwnWords("shop files", "cannot write %1: %2"),
                  {target.string(), std::strerror(failure)});
  }
  return {};
}

}  // namespace tillview

/*
 * Keeps two runs of Tillview off one shop folder with an exclusive flock on a lock file inside it.
 * The constructor opens or creates the file, takes the lock without waiting and writes its process
 * id there. The lock lasts as long as the open descriptor, so the destructor's close ends it.
 * ShopFolderHolder reads that id back to name the running process, and ShopFolderOf goes the other
 * way, finding the lock file among a process's open descriptors.
 */
#include "cli/shop_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "words/own_words.h"

namespace tillview {
namespace {

// O_NONBLOCK: a named pipe planted in the file's place must not hang the start.
constexpr int kOpenFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

std::filesystem::path LockFileOf(const std::filesystem::path& folder) {
  return folder / kShopLockFileName;
}

std::string Problem(const std::filesystem::path& file, int error) {
  // ELOOP is what O_NOFOLLOW gives when the last part of the path is a symbolic link.
  if (error == ELOOP) {
    return FillIn(OwnWords("shop folder", "%1 is a symbolic link, which Tillview does not follow"),
                  {file.string()});
  }
  return FillIn(OwnWords("shop folder", "cannot use %1: %2"),
                {file.string(), std::strerror(error)});
}

// Whether `error`, of making the lock file, says that nobody may write the folder.
bool FolderCannotBeWritten(int error) {
  // Only these errors lead to the read-only retry; any other failure to open is a refusal.
  return error == EACCES || error == EPERM || error == EROFS;
}

std::string AlreadyRunning(const std::filesystem::path& folder) {
  const std::optional<pid_t> holder = ShopFolderHolder(folder);
  if (holder) {
    return FillIn(
        OwnWords("shop folder", "Tillview is already running on this shop folder (process %1)"),
        {std::to_string(*holder)});
  }
  return OwnWords("shop folder", "Tillview is already running on this shop folder");
}

void WriteProcessId(int descriptor) {
  const std::string id = std::to_string(getpid()) + "\n";
  // Emptied first so that a shorter id leaves no digits of an older, longer one; on a descriptor
  // opened read-only, ftruncate fails and nothing is written.
  if (ftruncate(descriptor, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(descriptor, id.data(), id.size(), 0);
  }
}

}  // namespace

ShopFolderLock::ShopFolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = LockFileOf(folder);
  int descriptor = open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
  if (descriptor < 0 && FolderCannotBeWritten(errno)) {
    // A lock file this user may not write still takes this user's lock.
    descriptor = open(file.c_str(), O_RDONLY | kOpenFlags);
    // ENOENT on the retry means the file neither exists nor can be made, so the run goes on with
    // only a note and no lock.
    if (descriptor < 0 && errno == ENOENT) {
      note_ = FillIn(OwnWords("shop folder",
                              "no lock can be made in %1, which cannot be written: nothing keeps "
                              "a second Tillview from working there"),
                     {folder.string()});
      return;
    }
  }
  if (descriptor < 0) {
    refusal_ = Problem(file, errno);
    return;
  }
  struct stat status {};
  // Anything but a regular file, such as a pipe opened without blocking, is refused, and its
  // descriptor is closed first.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    refusal_ = FillIn(OwnWords("shop folder", "%1 is not a regular file"), {file.string()});
    return;
  }
  // With LOCK_NB, a lock held by another run fails at once with EWOULDBLOCK, which becomes the
  // "already running" message, naming the process when its id can be read.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(descriptor);
    refusal_ = error == EWOULDBLOCK ? AlreadyRunning(folder) : Problem(file, error);
    return;
  }
  descriptor_ = descriptor;
  WriteProcessId(descriptor_);
}

ShopFolderLock::~ShopFolderLock() {
  if (descriptor_ >= 0) {
    close(descriptor_);  // lets the lock go; the file stays for the next one
  }
}

std::optional<pid_t> ShopFolderHolder(const std::filesystem::path& folder) {
  const int descriptor = open(LockFileOf(folder).c_str(), O_RDONLY | kOpenFlags);
  if (descriptor < 0) {
    return std::nullopt;
  }
  // Only read: a lock taken here, however briefly, would turn away a Tillview starting meanwhile.
  char text[32];
  const ssize_t count = read(descriptor, text, sizeof text);
  close(descriptor);
  pid_t holder = 0;
  // from_chars reads the leading digits and stops at the newline, so "4242\n" gives 4242; an empty
  // file, text not starting with a number, or an id of zero or less gives nothing.
  if (count <= 0 || std::from_chars(text, text + count, holder).ec != std::errc() || holder <= 0) {
    return std::nullopt;
  }
  return holder;
}

std::optional<std::filesystem::path> ShopFolderOf(pid_t pid) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path descriptors = fs::path("/proc") / std::to_string(pid) / "fd";
  // An error opening or stepping through the list ends the search with nothing, as for a process
  // that is gone.
  for (fs::directory_iterator descriptor(descriptors, error), end; !error && descriptor != end;
       descriptor.increment(error)) {
    std::error_code unread;
    const fs::path target = fs::read_symlink(descriptor->path(), unread);
    // Each entry under /proc/PID/fd is a link to what that descriptor has open; the one ending in
    // the lock file's name gives its folder.
    if (!unread && target.is_absolute() && target.filename() == kShopLockFileName) {
      return target.parent_path();
    }
  }
  return std::nullopt;
}

}  // namespace tillview

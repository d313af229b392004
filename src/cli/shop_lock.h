#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tillview {

// The lock file in a shop folder: it holds the process id of the Tillview that runs there.
inline constexpr std::string_view kShopLockFileName = "tillview.lock";

// One Tillview writes a shop folder's journal at a time: two would number the same rows and
// receipts and lose lines. The lock is an flock on the lock file, which the kernel lets go when the
// process ends however it ends, so a lock left by a killed Tillview never stands in the way. The
// file is opened without following a symbolic link planted in its place.
class ShopFolderLock {
 public:
  // Tries to take the lock of `folder` at once, without waiting.
  explicit ShopFolderLock(const std::filesystem::path& folder);
  ~ShopFolderLock();
  ShopFolderLock(const ShopFolderLock&) = delete;
  ShopFolderLock& operator=(const ShopFolderLock&) = delete;

  // Why this process may not work in the folder: another Tillview holds it, or the lock file is
  // not one; empty when the lock is held, or when a folder nobody may write leaves none to take.
  const std::string& Refusal() const { return refusal_; }
  // Something the user should know that does not stop the start.
  const std::string& Note() const { return note_; }

 private:
  int descriptor_ = -1;
  std::string refusal_;
  std::string note_;
};

// The process that holds the lock of `folder`, found held, as it wrote itself in the lock file;
// nothing when its process id cannot be read (a holder that has not written it yet). The lock file
// outlives its holder: ask only once the lock was found held.
std::optional<pid_t> ShopFolderHolder(const std::filesystem::path& folder);

// The shop folder that the Tillview of process `pid` works in: the folder of the lock file it
// holds open. Nothing when the process holds none, or its descriptors may not be seen.
std::optional<std::filesystem::path> ShopFolderOf(pid_t pid);

}  // namespace tillview

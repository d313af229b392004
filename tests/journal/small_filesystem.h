#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace tillview::testing {

// A small filesystem of its own (tmpfs) on a fresh folder, for the troubles a disk can give: full,
// or mounted read-only. Mounting needs root; `Problem` says why it could not be made, and the test
// is skipped with that reason.
class SmallFilesystem {
 public:
  explicit SmallFilesystem(const std::string& size) {
    char folder[] = "/tmp/tillview-disk-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      problem_ = std::string("cannot make a folder: ") + std::strerror(errno);
      return;
    }
    path_ = folder;
    const std::string options = "size=" + size + ",mode=0755";
    if (mount("tillview-test", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      problem_ = std::string("cannot mount a small filesystem here (") + std::strerror(errno) +
                 "; it needs root)";
      return;
    }
    mounted_ = true;
  }
  ~SmallFilesystem() {
    if (mounted_) {
      umount2(path_.c_str(), MNT_DETACH);
    }
    if (!path_.empty()) {
      rmdir(path_.c_str());
    }
  }
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Problem() const { return problem_; }
  const std::filesystem::path& Path() const { return path_; }

  // Makes the filesystem read-only or writable again; false when the kernel refuses.
  bool Remount(bool readOnly) {
    unsigned long flags = MS_REMOUNT;
    if (readOnly) {
      flags |= MS_RDONLY;
    }
    return mount(nullptr, path_.c_str(), nullptr, flags, nullptr) == 0;
  }

 private:
  std::filesystem::path path_;
  std::string problem_;
  bool mounted_ = false;
};

}  // namespace tillview::testing

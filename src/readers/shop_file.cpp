#include "readers/shop_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "words/own_words.h"

namespace tillview {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

ShopFileText Refused(const std::filesystem::path& file, const std::string& why) {
  return {std::nullopt, FillIn(OwnWords("shop check", "%1: %2; ignored"), {file.string(), why}),
          why};
}

}  // namespace

ShopFileText ReadShopFile(const std::filesystem::path& file, std::size_t largest) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
  const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (descriptor.Get() < 0) {
    if (errno == ENOENT) {
      return {};
    }
    return Refused(file, FillIn(OwnWords("shop check", "cannot be read (%1)"),
                                {std::string(std::strerror(errno))}));
  }
  struct stat status {};
  if (::fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return Refused(file, OwnWords("shop check", "not a regular file"));
  }
  if (static_cast<std::uintmax_t>(status.st_size) > largest) {
    return Refused(file, FillIn(OwnWords("shop check", "larger than %1 KiB"),
                                {std::to_string(largest / 1024)}));
  }
  // Read to the end, whatever the size said: a file of the kernel's (/proc, /sys) says 0 and
  // holds more, and a file may grow while it is read. One byte past `largest` is enough to refuse.
  std::string bytes;
  char buffer[8192];
  while (bytes.size() <= largest) {
    const ssize_t read = ::read(descriptor.Get(), buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read < 0) {
      return Refused(file, FillIn(OwnWords("shop check", "cannot be read (%1)"),
                                  {std::string(std::strerror(errno))}));
    }
    if (read == 0) {
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(read));
  }
  if (bytes.size() > largest) {
    return Refused(file, FillIn(OwnWords("shop check", "larger than %1 KiB"),
                                {std::to_string(largest / 1024)}));
  }
  return {std::move(bytes), "", ""};
}

}  // namespace tillview

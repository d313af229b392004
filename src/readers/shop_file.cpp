#include "readers/shop_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  return {std::nullopt, file.string() + ": " + why + "; ignored", why};
}

}  // namespace

ShopFileText ReadShopFile(const std::filesystem::path& file, std::size_t largest) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
  const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (descriptor.Get() < 0) {
    if (errno == ENOENT) {
      return {};
    }
    return Refused(file, std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  struct stat status {};
  if (::fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return Refused(file, "not a regular file");
  }
  if (static_cast<std::uintmax_t>(status.st_size) > largest) {
    return Refused(file, "larger than " + std::to_string(largest / 1024) + " KiB");
  }
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::read(descriptor.Get(), bytes.data() + got, bytes.size() - got);
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read < 0) {
      return Refused(file, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (read == 0) {
      break;  // it shrank while it was read
    }
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return {std::move(bytes), "", ""};
}

}  // namespace tillview

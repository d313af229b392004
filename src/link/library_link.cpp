#include "link/library_link.h"

namespace tillview {
namespace {

// Stands in for a library that cannot be loaded: every open fails.
class UnavailableLink : public RegisterLink {
 public:
  std::int32_t Open(char* /*port*/, std::int32_t* handle, std::int32_t /*speed*/) override {
    *handle = -1;
    return -1;
  }
  std::int32_t Close(std::int32_t /*handle*/) override { return 0; }
  std::int32_t Read(std::int32_t* mode, std::int32_t* /*handle*/, std::int32_t* length,
                    char* /*buffer*/) override {
    *mode = 0;
    *length = 0;
    return -1;
  }
  std::int32_t Write(std::int32_t* /*status*/, std::int32_t* /*handle*/, std::int32_t /*length*/,
                     char* /*buffer*/) override {
    return -1;
  }
};

}  // namespace

std::unique_ptr<RegisterLink> LoadRegisterLink(std::string& reason) {
  reason = "the register-interface library is not built in yet";
  return std::make_unique<UnavailableLink>();
}

}  // namespace tillview

#pragma once

#include "state/register_link.h"

namespace tillview::harness {

// The register-interface library as another vendor's would be: its four functions and no
// extension, so that Tillview polls it.
class FourFunctionsOnly : public RegisterLink {
 public:
  explicit FourFunctionsOnly(RegisterLink& library) : library_(library) {}
  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override {
    return library_.Open(port, handle, speed);
  }
  std::int32_t Close(std::int32_t handle) override { return library_.Close(handle); }
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override {
    return library_.Read(mode, handle, length, buffer);
  }
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override {
    return library_.Write(status, handle, length, buffer);
  }

 private:
  RegisterLink& library_;
};

}  // namespace tillview::harness

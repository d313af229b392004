#pragma once

#include <optional>
#include <string>

#include "state/register_link.h"

namespace tillview {

// The register link with the port given on the command line (--port) for this run: just before
// a port is opened, REGILINK_COM<n> of this process is set to the value, and the library, which
// reads that variable first, opens what it names. Nothing outside this process changes.
class PortOverrideLink : public RegisterLink {
 public:
  PortOverrideLink(RegisterLink& link, std::string value) : link_(link), value_(std::move(value)) {}

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override;
  std::int32_t Close(std::int32_t handle) override { return link_.Close(handle); }
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override {
    return link_.Read(mode, handle, length, buffer);
  }
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override {
    return link_.Write(status, handle, length, buffer);
  }
  // The library's extensions are the library's, whatever port the link was opened on.
  std::string DeviceName(std::int32_t handle) override { return link_.DeviceName(handle); }
  std::optional<int> WaitDescriptor(std::int32_t handle) override {
    return link_.WaitDescriptor(handle);
  }

 private:
  RegisterLink& link_;
  std::string value_;
};

}  // namespace tillview

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tillview {

// The four functions of the register-interface library, behind an interface so that tests can
// put a scripted register in the library's place, and its optional extensions. Arguments are
// exactly those of the C functions: by-reference arguments point at the caller's own fields, text
// buffers are 100 characters without a terminator.
class RegisterLink {
 public:
  virtual ~RegisterLink() = default;

  virtual std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) = 0;
  virtual std::int32_t Close(std::int32_t handle) = 0;
  virtual std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                            char* buffer) = 0;
  virtual std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                             char* buffer) = 0;

  // What the open link `handle` leads to, for a person to read ("/dev/ttyUSB0"), through an
  // optional extension of the library; empty when the library cannot say.
  virtual std::string DeviceName(std::int32_t /*handle*/) { return {}; }

  // The open link's wait descriptor (EcrWaitDescriptor): readable whenever Read has something to
  // report, for the program to sleep on instead of polling. Nothing when the library does not
  // offer it (another vendor's library has only the four functions) or could not make one.
  virtual std::optional<int> WaitDescriptor(std::int32_t /*handle*/) { return std::nullopt; }
};

// A link that hands every call to another, for a wrapper to change only what it must.
class ForwardingRegisterLink : public RegisterLink {
 public:
  explicit ForwardingRegisterLink(RegisterLink& link) : link_(link) {}

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override {
    return link_.Open(port, handle, speed);
  }
  std::int32_t Close(std::int32_t handle) override { return link_.Close(handle); }
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override {
    return link_.Read(mode, handle, length, buffer);
  }
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override {
    return link_.Write(status, handle, length, buffer);
  }
  std::string DeviceName(std::int32_t handle) override { return link_.DeviceName(handle); }
  std::optional<int> WaitDescriptor(std::int32_t handle) override {
    return link_.WaitDescriptor(handle);
  }

 private:
  RegisterLink& link_;
};

}  // namespace tillview

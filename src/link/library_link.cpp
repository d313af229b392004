#include "link/library_link.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "link/run_path.h"
#include "regilink.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// Stands in for a library that cannot be loaded: every open fails.
class UnavailableLink : public RegisterLink {
 public:
  std::int32_t Open(char* /*port*/, std::int32_t* handle, std::int32_t /*speed*/) override {
    *handle = -1;
    return REGILINK_ENODEV;
  }
  std::int32_t Close(std::int32_t /*handle*/) override { return REGILINK_OK; }
  std::int32_t Read(std::int32_t* mode, std::int32_t* /*handle*/, std::int32_t* length,
                    char* /*buffer*/) override {
    *mode = REGILINK_WAIT_OVER;
    *length = 0;
    return REGILINK_EBADHANDLE;
  }
  std::int32_t Write(std::int32_t* /*status*/, std::int32_t* /*handle*/, std::int32_t /*length*/,
                     char* /*buffer*/) override {
    return REGILINK_EBADHANDLE;
  }
};

// The library's four functions, looked up by name in the loaded file, and the optional
// extensions it has (another vendor's library lacks them): the name of a link's device, and the
// descriptor to sleep on.
class LoadedLibraryLink : public RegisterLink {
 public:
  using OpenFunction = decltype(&EcrOpen);
  using CloseFunction = decltype(&EcrClose);
  using ReadFunction = decltype(&EcrRead);
  using WriteFunction = decltype(&EcrWrite);
  using DeviceNameFunction = decltype(&EcrDeviceName);
  using WaitDescriptorFunction = decltype(&EcrWaitDescriptor);

  LoadedLibraryLink(void* library, OpenFunction open, CloseFunction close, ReadFunction read,
                    WriteFunction write)
      : library_(library),
        open_(open),
        close_(close),
        read_(read),
        write_(write),
        deviceName_(reinterpret_cast<DeviceNameFunction>(dlsym(library, "EcrDeviceName"))),
        waitDescriptor_(
            reinterpret_cast<WaitDescriptorFunction>(dlsym(library, "EcrWaitDescriptor"))) {}
  ~LoadedLibraryLink() override { dlclose(library_); }
  LoadedLibraryLink(const LoadedLibraryLink&) = delete;
  LoadedLibraryLink& operator=(const LoadedLibraryLink&) = delete;

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override {
    return open_(port, handle, speed);
  }
  std::int32_t Close(std::int32_t handle) override { return close_(handle); }
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override {
    return read_(mode, handle, length, buffer);
  }
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override {
    return write_(status, handle, length, buffer);
  }
  std::string DeviceName(std::int32_t handle) override {
    char name[256] = {};
    if (deviceName_ == nullptr || deviceName_(handle, name, sizeof name) != REGILINK_OK) {
      return {};
    }
    return name;
  }
  std::optional<int> WaitDescriptor(std::int32_t handle) override {
    if (waitDescriptor_ == nullptr) {
      return std::nullopt;
    }
    std::int32_t descriptor = -1;
    const std::int32_t status = waitDescriptor_(handle, &descriptor);
    if (status != REGILINK_OK || descriptor < 0) {
      std::cerr << kMessagePrefix
                << FillIn(OwnWords("link",
                                   "the library gave no wait descriptor (code %1); polling "
                                   "the register instead"),
                          {std::to_string(status)})
                << '\n';
      return std::nullopt;
    }
    return descriptor;
  }

 private:
  void* library_;
  OpenFunction open_;
  CloseFunction close_;
  ReadFunction read_;
  WriteFunction write_;
  DeviceNameFunction deviceName_;          // null when the library lacks it
  WaitDescriptorFunction waitDescriptor_;  // null when the library lacks it
};

// Where the library may come from: the absolute folders of LD_LIBRARY_PATH, then those of the
// program's run path (the private library folder of an installed program), then the program's own
// folder. Empty and relative entries would make the loader search the working folder, where
// anybody may plant a library, so they are passed over.
std::vector<std::filesystem::path> LibraryFolders() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path origin = error ? std::filesystem::path() : program.parent_path();
  const char* searchPath = std::getenv("LD_LIBRARY_PATH");
  std::vector<std::filesystem::path> folders =
      ExpandRunPath(searchPath != nullptr ? searchPath : "", origin);
  if (!error) {
    for (std::filesystem::path& folder : ExpandRunPath(RunPathOf("/proc/self/exe"), origin)) {
      folders.push_back(std::move(folder));
    }
    folders.push_back(origin);
  }
  return folders;
}

}  // namespace

std::filesystem::path FindRegisterLibrary() {
  for (const std::filesystem::path& folder : LibraryFolders()) {
    std::filesystem::path candidate = folder / kRegisterLibraryName;
    if (access(candidate.c_str(), R_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

namespace {

template <typename Function>
Function LookUp(void* library, const char* name, std::string& reason) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr && reason.empty()) {
    reason = FillIn(OwnWords("link", "%1 has no function %2"), {kRegisterLibraryName, name});
  }
  return reinterpret_cast<Function>(symbol);
}

}  // namespace

std::unique_ptr<RegisterLink> LoadRegisterLink(std::string& reason) {
  reason.clear();
  const std::filesystem::path path = FindRegisterLibrary();
  if (path.empty()) {
    reason = FillIn(OwnWords("link", "cannot find %1 beside the program or in LD_LIBRARY_PATH"),
                    {kRegisterLibraryName});
    return std::make_unique<UnavailableLink>();
  }
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    reason = FillIn(OwnWords("link", "cannot load %1: %2"),
                    {path.string(), error ? error : OwnWords("link", "unknown error")});
    return std::make_unique<UnavailableLink>();
  }
  auto open = LookUp<LoadedLibraryLink::OpenFunction>(library, "EcrOpen", reason);
  auto close = LookUp<LoadedLibraryLink::CloseFunction>(library, "EcrClose", reason);
  auto read = LookUp<LoadedLibraryLink::ReadFunction>(library, "EcrRead", reason);
  auto write = LookUp<LoadedLibraryLink::WriteFunction>(library, "EcrWrite", reason);
  if (!reason.empty()) {
    dlclose(library);
    return std::make_unique<UnavailableLink>();
  }
  return std::make_unique<LoadedLibraryLink>(library, open, close, read, write);
}

}  // namespace tillview

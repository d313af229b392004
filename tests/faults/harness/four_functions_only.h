#pragma once

#include "state/register_link.h"

namespace tillview::harness {

// The register-interface library as another vendor's would be: its four functions and no
// extension, so that Tillview polls it.
class FourFunctionsOnly : public ForwardingRegisterLink {
 public:
  explicit FourFunctionsOnly(RegisterLink& library) : ForwardingRegisterLink(library) {}
  std::string DeviceName(std::int32_t /*handle*/) override { return {}; }
  std::optional<int> WaitDescriptor(std::int32_t /*handle*/) override { return std::nullopt; }
};

}  // namespace tillview::harness

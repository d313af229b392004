#pragma once

#include <string>

#include "state/register_link.h"

namespace tillview {

// The register link with the port given on the command line (--port) for this run: just before
// a port is opened, REGILINK_COM<n> of this process is set to the value, and the library, which
// reads that variable first, opens what it names. Nothing outside this process changes.
// The library's extensions are the library's, whatever port the link was opened on.
class PortOverrideLink : public ForwardingRegisterLink {
 public:
  PortOverrideLink(RegisterLink& link, std::string value)
      : ForwardingRegisterLink(link), value_(std::move(value)) {}

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override;

  // Another port was chosen in the program: from the next open on, the port's setting counts.
  void Forget() { value_.clear(); }

 private:
  std::string value_;
};

}  // namespace tillview

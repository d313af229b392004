#include "cli/port_override.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "regilink.h"
#include "settings_file.h"

namespace tillview {

std::int32_t PortOverrideLink::Open(char* port, std::int32_t* handle, std::int32_t speed) {
  if (port != nullptr && !value_.empty()) {
    const std::string_view name(port, strnlen(port, REGILINK_BUFFER_SIZE));
    // A name that is no port is left for the library to refuse.
    if (const std::optional<int> number = regilink::PortNumberOf(name)) {
      const std::string variable = regilink::PortVariableName(*number);
      setenv(variable.c_str(), value_.c_str(), 1);
    }
  }
  return ForwardingRegisterLink::Open(port, handle, speed);
}

}  // namespace tillview

#pragma once

#include <string>
#include <string_view>

namespace ecrsim {

// Bytes as a person can read them in the log: control characters as \r, \n or \xNN.
std::string Readable(std::string_view bytes);

}  // namespace ecrsim

#pragma once

#include <string_view>

namespace tillview {

// How each line the program writes on standard error begins: its own name, so that a line read
// among a desktop session's messages tells whose it is. Never translated.
inline constexpr std::string_view kMessagePrefix = "tillview: ";

}  // namespace tillview

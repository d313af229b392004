#pragma once

#include <string>
#include <vector>

namespace tillview {

// Starts this program again, in this process, on the port setting just written for `portName`:
// with the same arguments but --port, and without REGILINK_<portName> in the environment, since
// either would override the setting. Returns only when the program cannot be started, saying why.
std::string RestartOnPortSetting(const std::string& programName,
                                 const std::vector<std::string>& arguments,
                                 const std::string& portName);

}  // namespace tillview

#pragma once

#include <filesystem>
#include <string>

#include "cli/command_line.h"

namespace tillview {

// The folder of the shop's files for this run, or why Tillview cannot work there.
struct ShopFolderChoice {
  std::filesystem::path folder;  // absolute
  std::string problem;           // why Tillview cannot start: "" when it can
  std::string note;              // something the user should know that does not stop the start
};

// $XDG_DATA_HOME/tillview, or ~/.local/share/tillview when XDG_DATA_HOME is unset or not
// absolute; empty when HOME is not absolute either.
std::filesystem::path UserShopFolder();

// The working folder; the folder --shop names, which must exist; or the user's own shop folder
// (--user-shop), made when it is missing and nothing else. Every file in a shop folder is
// optional. A folder that cannot be written still serves: its files are read.
ShopFolderChoice ChooseShopFolder(const CommandLine& line);

}  // namespace tillview

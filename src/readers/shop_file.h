#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tillview {

// The largest data file of a shop folder ("art", "porta", "subtot") that is read: far above any
// shop's article list, far below what would freeze the panel.
inline constexpr std::size_t kLargestDataFile = 1024 * 1024;

// A file of the shop folder, read whole.
struct ShopFileText {
  std::optional<std::string> bytes;  // none when the file is missing or refused
  std::string problem;               // why it was refused; empty for a missing file
  std::string why;                   // the same without the file's name: "not a regular file"
};

// Reads a file of the shop folder whole, guarded against what a folder may hold in its place:
// only a regular file is read (a named pipe, a device such as /dev/zero or a folder is refused);
// it is opened without blocking and without following a last symbolic link to something else
// than a file; and a file larger than `largest` is refused unread.
ShopFileText ReadShopFile(const std::filesystem::path& file, std::size_t largest);

}  // namespace tillview

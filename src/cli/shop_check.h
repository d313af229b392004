#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "readers/shop_problem.h"

namespace tillview {

// The shop's picture of the register's keyboard.
inline constexpr std::string_view kPictureFileName = "ecrtop.bmp";

// Why the picture at the path cannot be shown, or "" when it can. The window's toolkit reads the
// picture, so the window gives its own reading; without it, a bitmap's header is checked.
using PictureCheck = std::function<std::string(const std::filesystem::path&)>;

// Every problem in the data files of a shop folder, as the program's own readers meet them: the
// articles, the port, the subtotal label, the shop's money in its settings file, the
// demonstration and the picture, in that order.
ShopProblems CheckShopFolder(const std::filesystem::path& folder,
                             const PictureCheck& pictureCheck = nullptr);

// --check-shop: one "FILE:LINE: problem" line each on `out`; 1 when a line or a file is not used
// as written, 0 when there are at most notes.
int CheckShop(const CommandLine& line, std::ostream& out, std::ostream& errors,
              const PictureCheck& pictureCheck = nullptr);

}  // namespace tillview

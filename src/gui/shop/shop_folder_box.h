#pragma once

#include <filesystem>

class QWidget;

namespace tillview {

// Where the shop's data files and journal are, beside the panel, with a button that opens the
// folder in the desktop's file manager.
void ShowShopFolder(QWidget& panel, const std::filesystem::path& folder);

}  // namespace tillview

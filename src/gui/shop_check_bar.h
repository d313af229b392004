#pragma once

#include <QFrame>
#include <QImage>
#include <filesystem>
#include <string>

#include "readers/shop_problem.h"

namespace tillview {

// Why the picture cannot be shown, as the window reads it, or "" when it can: the file guarded
// as every shop file is (no pipe, no device, no giant), then the toolkit's image readers.
std::string PictureProblem(const std::filesystem::path& picture);

// The picture read that way into `image`; why it could not be, or "".
std::string ReadShopPicture(const std::filesystem::path& picture, QImage& image);

// A bar across the top of the panel that lists the shop check's problems at start-up, with a
// button that opens the shop folder in the file manager and one that dismisses the bar. A shop
// without problems shows none.
class ShopCheckBar : public QFrame {
 public:
  ShopCheckBar(QWidget& panel, const ShopProblems& problems, std::filesystem::path shopFolder);

 private:
  std::filesystem::path shopFolder_;
};

// Checks the shop folder and, when it has problems, lays the bar over the top of the panel.
void ShowShopCheckBar(QWidget& panel, const std::filesystem::path& shopFolder);

}  // namespace tillview

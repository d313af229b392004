#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace tillview {

// Why the picture cannot be shown, as the window reads it, or "" when it can: the file guarded
// as every shop file is (no pipe, no device, no giant), then the toolkit's image readers.
std::string PictureProblem(const std::filesystem::path& picture);

// The picture read that way into `image`; why it could not be, or "".
std::string ReadShopPicture(const std::filesystem::path& picture, QImage& image);

}  // namespace tillview

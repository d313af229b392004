#include "gui/panel/shop_picture.h"

#include "readers/shop_file.h"
#include "words/own_words.h"

namespace tillview {
namespace {

constexpr std::size_t kLargestPicture = 16 * 1024 * 1024;

}  // namespace

// The words are the shop check bar's, which lists a picture's problem among the shop's; the
// command line's shop check says them too, where no application has installed Qt's translators,
// so they are the program's own words.
std::string ReadShopPicture(const std::filesystem::path& picture, QImage& image) {
  const ShopFileText file = ReadShopFile(picture, kLargestPicture);
  if (!file.bytes) {
    return file.why.empty() ? OwnWords("ShopCheckBar", "missing") : file.why;
  }
  const std::string& bytes = *file.bytes;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()))) {
    return OwnWords("ShopCheckBar", "not a picture that can be read");
  }
  return {};
}

std::string PictureProblem(const std::filesystem::path& picture) {
  QImage image;
  return ReadShopPicture(picture, image);
}

}  // namespace tillview

/*
 * Picks the folder whose shop files this run reads and checks that it can be used.
 * ChooseShopFolder takes either the user's own data folder, made on first use, or the working
 * folder with --shop joined onto it. It passes that folder to Checked, which refuses a folder that
 * is missing, not a directory or unreadable, and only notes one that cannot be written.
 */
#include "cli/shop_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "settings_file.h"
#include "words/own_words.h"

namespace tillview {
namespace {

namespace fs = std::filesystem;

ShopFolderChoice Refused(const fs::path& folder, std::string problem) {
  return {folder, std::move(problem), ""};
}

// A folder that exists: can Tillview read it, and keep files in it?
ShopFolderChoice Checked(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  // Tested before `error`, so a missing folder gets its own message rather than "is not a folder".
  if (status.type() == fs::file_type::not_found) {
    return Refused(folder, FillIn(OwnWords("shop folder", "the shop folder %1 does not exist"),
                                  {folder.string()}));
  }
  if (error || status.type() != fs::file_type::directory) {
    return Refused(folder,
                   FillIn(OwnWords("shop folder", "%1 is not a folder"), {folder.string()}));
  }
  // Both are needed: read to list the folder, execute to reach the files inside it.
  if (access(folder.c_str(), R_OK | X_OK) != 0) {
    return Refused(folder, FillIn(OwnWords("shop folder", "the shop folder %1 cannot be read"),
                                  {folder.string()}));
  }
  ShopFolderChoice choice{folder, "", ""};
  // Only a note: the files can still be read, and nothing here stops the start.
  if (access(folder.c_str(), W_OK) != 0) {
    choice.note = FillIn(OwnWords("shop folder",
                                  "the shop folder %1 cannot be written: its files are read, but "
                                  "nothing can be kept there"),
                         {folder.string()});
  }
  return choice;
}

ShopFolderChoice UsersOwn() {
  const fs::path folder = UserShopFolder();
  if (folder.empty()) {
    return Refused(folder, OwnWords("shop folder",
                                    "neither XDG_DATA_HOME nor HOME names a folder for your shop"));
  }
  // symlink_status, so a dangling link in that place counts as present and is not made over;
  // Checked, which follows links, then refuses it as missing.
  const bool missing = !fs::exists(fs::symlink_status(folder));
  if (missing) {
    if (std::string problem = regilink::MakePrivateFolders(folder); !problem.empty()) {
      return Refused(
          folder, FillIn(OwnWords("shop folder", "cannot make your shop folder: %1"), {problem}));
    }
  }
  ShopFolderChoice choice = Checked(folder);
  // The note about the newly made folder replaces any note Checked gave.
  if (missing && choice.problem.empty()) {
    choice.note = FillIn(OwnWords("shop folder",
                                  "made your shop folder %1; put the files \"art\", \"porta\", "
                                  "\"subtot\" and \"Demo\" there as you need them"),
                         {folder.string()});
  }
  return choice;
}

}  // namespace

fs::path UserShopFolder() {
  // A relative XDG_DATA_HOME is passed over for HOME, and a relative HOME gives an empty path.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
    return fs::path(dataHome) / "tillview";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return fs::path(home) / ".local" / "share" / "tillview";
  }
  return {};
}

ShopFolderChoice ChooseShopFolder(const CommandLine& line) {
  if (line.userShop) {
    return UsersOwn();
  }
  std::error_code error;
  const fs::path working = fs::current_path(error);
  if (error) {
    return Refused(
        {}, FillIn(OwnWords("shop folder", "the working folder is gone: %1"), {error.message()}));
  }
  // operator/ keeps an absolute --shop as given and puts a relative one under the working folder,
  // so the result is absolute either way.
  return Checked(line.shopFolder ? working / *line.shopFolder : working);
}

}  // namespace tillview

#include "server/daily_copy_settings.h"

#include <optional>
#include <sstream>
#include <string_view>

#include "readers/field_reader.h"
#include "readers/replace_file.h"
#include "readers/shop_file.h"
#include "server/journal_settings.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

// A folder the file can hold and the reader gives back as it was: absolute, on one line, and
// without blanks at its ends (the reader trims them).
bool IsWritableFolder(const std::string& folder) {
  return folder.starts_with('/') && folder.find_first_of("\t\r\n") == std::string::npos &&
         TrimBlanks(folder).size() == folder.size();
}

std::string SettingLine(std::string_view name, std::string_view value) {
  return std::string(name) + " = " + std::string(value) + "\n";
}

// The file's text with the two settings in it; `folder` none: its line goes.
std::string WithSettings(const std::string& text, const std::optional<std::string>& folder,
                         std::size_t copies) {
  std::optional<std::string> folderLine;
  if (folder) {
    folderLine = SettingLine(kFolderSetting, *folder);
  }
  std::optional<std::string> copiesLine = SettingLine(kCopiesSetting, std::to_string(copies));
  std::string written;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view name = SettingName(line);
    std::optional<std::string>* replacement = name == kFolderSetting   ? &folderLine
                                              : name == kCopiesSetting ? &copiesLine
                                                                       : nullptr;
    if (replacement == nullptr) {
      written += line + "\n";
    } else if (*replacement) {
      written += **replacement;
      replacement->reset();
    }
  }
  for (const std::optional<std::string>* missing : {&folderLine, &copiesLine}) {
    if (*missing) {
      written += **missing;
    }
  }
  return written;
}

}  // namespace

std::string WriteDailyCopySettings(const std::filesystem::path& shopFolder,
                                   const std::filesystem::path& folder, std::size_t copies) {
  const std::filesystem::path file = shopFolder / kShopSettingsFile;
  if (!folder.empty() && !IsWritableFolder(folder.string())) {
    return FillIn(OwnWords("shop settings",
                           "%1 cannot be the folder of the daily copies: it is a full path "
                           "(beginning with /) on one line, without blanks at its ends"),
                  {folder.string()});
  }
  if (copies < kFewestBackupCopies || copies > kMostBackupCopies) {
    return FillIn(OwnWords("shop settings", "the daily copies kept are from %1 to %2"),
                  {std::to_string(kFewestBackupCopies), std::to_string(kMostBackupCopies)});
  }
  // A file that cannot be read is not written over: its other settings would be lost.
  const ShopFileText text = ReadShopFile(file, kLargestSettingsFile);
  if (!text.problem.empty()) {
    return text.problem;
  }
  const std::optional<std::string> folderText =
      folder.empty() ? std::nullopt : std::optional<std::string>(folder.string());
  return ReplaceFile(file, WithSettings(text.bytes.value_or(""), folderText, copies));
}

}  // namespace tillview::server

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tillview::server {

// The two settings' names in the shop folder's settings file.
inline constexpr std::string_view kFolderSetting = "backup folder";
inline constexpr std::string_view kCopiesSetting = "backup copies";

// The numbers of daily copies a shop may keep.
inline constexpr std::size_t kFewestBackupCopies = 1;
inline constexpr std::size_t kMostBackupCopies = 3650;

// Writes the daily copy of the journal into the shop folder's settings file: "backup folder"
// names `folder` (an empty one switches the copy off: the line goes) and "backup copies" says
// `copies`. The file's other lines stay as they were, in their order; a setting's first line is
// rewritten where it stands, later ones of the same name go, and a missing one is added at the
// end. The file is replaced in one step. Returns why it could not be written, or "".
std::string WriteDailyCopySettings(const std::filesystem::path& shopFolder,
                                   const std::filesystem::path& folder, std::size_t copies);

}  // namespace tillview::server

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tillview {

// Writes `bytes` to `target` in one step: a hidden file beside it in the same folder, synced, then
// renamed over the target, so that a reader (or a pulled plug) finds the old file or the new one,
// never half of one. The new file keeps the old one's rights. Returns why it could not, or "".
std::string ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tillview

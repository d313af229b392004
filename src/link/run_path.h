#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tillview {

// The run path of an ELF program file of this machine's kind as it is written in the file: its
// DT_RUNPATH, or else its DT_RPATH, such as "$ORIGIN/../lib/tillview". "" when it has none.
std::string RunPathOf(const std::filesystem::path& programFile);

// The folders of a run path (or of LD_LIBRARY_PATH), in order, with $ORIGIN and ${ORIGIN}
// replaced by `origin`, the program's folder, and written without "." and "..". An entry that is
// not absolute afterwards, that names another substitution ($LIB, $PLATFORM), or that names
// $ORIGIN when `origin` is not absolute, is left out: an empty or relative entry would name the
// working folder.
std::vector<std::filesystem::path> ExpandRunPath(std::string_view runPath,
                                                 const std::filesystem::path& origin);

}  // namespace tillview

#pragma once

#include <filesystem>
#include <string>

namespace tillview {

// Why the program must not write `target`, a file the user named for a report, an export or a
// copy; "" when it may. It never writes over what the shop's working depends on: the journal with
// its write-ahead log and recovery file, the shop's data and settings files, its lock file; nor
// over a file that a running Tillview holds open (another shop's journal, say). A name that
// leads to one of them counts as it: a symbolic link, "..", or a second hard link.
std::string WhyNotWriteOver(const std::filesystem::path& target,
                            const std::filesystem::path& shopFolder);

}  // namespace tillview

#pragma once

#include <filesystem>
#include <string>

namespace tillview::journal {

// Copies the journal file `journal` to `target`, consistent even while the program writes to it:
// SQLite's online backup copies the pages of one moment, and starts again when a write comes
// between its steps. The copy is made under a hidden name in the target's folder and takes the
// target's name only once it is whole and on the disk, so a full disk or a folder that goes away
// leaves no half file under that name. Returns why it failed, or "" when the copy is made.
std::string BackUpJournal(const std::filesystem::path& journal,
                          const std::filesystem::path& target);

}  // namespace tillview::journal

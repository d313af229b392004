#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/shop_money.h"
#include "server/server_address.h"

namespace tillview::server {

// The shop folder's settings file. One setting a line, "name = value"; blank lines and lines
// beginning with # are allowed:
//
//   journal = postgresql://journal.shop.lan/tillview?user=till&sslmode=verify-full
//   till = front desk
//
// "journal" names the PostgreSQL server the journal is forwarded to ("local", or no line: none);
// "till" names this till on that server (by default the PC's host name and the register's port).
// "backup folder" names a folder (a USB stick) that gets a copy of the journal each day the panel
// runs, of which "backup copies" (7 by default) are kept. The shop's name and money are read
// beside them (readers/shop_money.h).
inline constexpr std::string_view kShopSettingsFile = kShopSettingsFileName;
// A settings file larger than this is no shop's: it is neither read nor written over.
inline constexpr std::size_t kLargestSettingsFile = 64 * 1024;
// The value of "journal" (and of --journal) that keeps the journal on this PC alone.
inline constexpr std::string_view kLocalJournal = "local";

struct JournalSettings {
  std::optional<ServerAddress> server;  // none: the journal stays on this PC
  std::string till;                     // this till's name on the server
  std::filesystem::path backupFolder;   // the daily copies' folder; empty: none are made
  std::size_t backupCopies = 7;         // how many daily copies are kept
  std::vector<std::string> problems;    // what was not taken, each for a line on standard error
};

// The journal's settings of `shopFolder`. `journalOnCommandLine` (--journal) wins over the file's
// "journal". A setting that cannot be used (a connection string with a password among them) is
// left out and said in `problems`, and the journal stays on this PC.
JournalSettings ReadJournalSettings(const std::filesystem::path& shopFolder,
                                    const std::optional<std::string>& journalOnCommandLine);

// The name of the setting on a line of the settings file, as it is read: the text before "="
// without the blanks around it; "" for a blank line, a comment or a line that is no setting.
std::string_view SettingName(std::string_view line);

// The name of a till that names none: the PC's host name and the register's port, "shop-pc:COM2".
std::string DefaultTillName(const std::filesystem::path& shopFolder);

// A name a till may have: 1 to 64 bytes of UTF-8, no control characters.
bool IsTillName(std::string_view name);

}  // namespace tillview::server

/*
 * Reads the shop folder's settings file into JournalSettings one line at a time; for each setting
 * the last usable value wins, and each line that cannot be used adds a "FILE:LINE" problem.
 * ReadJournalSettings reads the file and caps the problems told. It then lets --journal replace
 * the file's journal, and fills in a default till name when none was taken. Each line is split at
 * its first '=' and trimmed. Shop money settings pass here without a problem.
 */
#include "server/journal_settings.h"

#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "readers/field_reader.h"
#include "readers/shop_file.h"
#include "server/daily_copy_settings.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

// Problems of the settings file told one by one; the rest are counted.
constexpr std::size_t kMostProblemsTold = 5;
constexpr std::size_t kLongestTillName = 64;

std::string_view Trimmed(std::string_view text) {
  // Spaces, tabs and CR are trimmed, so a CR LF file read with getline loses its CR; an all-blank
  // text gives an empty view.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
std::size_t Utf8CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // Only the lead byte fixes the length; continuation bytes are checked only for the 10xxxxxx
  // pattern, and a character cut off by the text's end gives 0.
  const std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

// Takes the journal's server from `value` (a setting or --journal), or says why not.
void TakeJournal(std::string_view value, const std::string& where, JournalSettings& settings) {
  // Reset first, so a failing later journal line or --journal leaves no server from an earlier
  // one, and "local" ends with none.
  settings.server.reset();
  if (value == kLocalJournal) {
    return;
  }
  std::string problem;
  settings.server = ParseServerAddress(value, problem);
  if (!settings.server) {
    settings.problems.push_back(FillIn(
        OwnWords("journal server", "%1: %2; the journal stays on this PC"), {where, problem}));
  }
}

void TakeLine(std::string_view line, const std::string& where, JournalSettings& settings) {
  // Only the first '=' splits, so a value may itself hold '=', as a connection string's query
  // does.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    settings.problems.push_back(
        FillIn(OwnWords("journal server", "%1: not a setting (name = value); ignored"), {where}));
    return;
  }
  const std::string_view name = Trimmed(line.substr(0, equals));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  if (name == "journal") {
    TakeJournal(value, where, settings);
  } else if (name == "till") {
    if (IsTillName(value)) {
      settings.till = std::string(value);
    } else {
      settings.problems.push_back(
          FillIn(OwnWords("journal server",
                          "%1: a till's name is 1 to 64 characters of UTF-8 with no control "
                          "characters; the default name is used"),
                 {where}));
    }
  } else if (name == kFolderSetting) {
    if (value.starts_with('/')) {
      settings.backupFolder = std::string(value);
    } else {
      // As the message says: a folder named earlier in the file is not used either.
      settings.backupFolder.clear();
      settings.problems.push_back(FillIn(OwnWords("shop settings",
                                                  "%1: the backup folder is an absolute path; "
                                                  "no daily copy is made"),
                                         {where}));
    }
  } else if (name == kCopiesSetting) {
    std::size_t copies = 0;
    // The whole trimmed value must be digits: "7x" or "+7" fails and the earlier count stays.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), copies);
    if (error == std::errc() && end == value.data() + value.size() &&
        copies >= kFewestBackupCopies && copies <= kMostBackupCopies) {
      settings.backupCopies = copies;
    } else {
      // What is kept is what the file said before this line, or the default.
      settings.problems.push_back(FillIn(
          OwnWords("shop settings", "%1: backup copies is a number from %2 to %3; %4 are kept"),
          {where, std::to_string(kFewestBackupCopies), std::to_string(kMostBackupCopies),
           std::to_string(settings.backupCopies)}));
    }
  } else if (!IsShopMoneySetting(name)) {
    // Reached only for names that are neither journal nor money settings.
    settings.problems.push_back(FillIn(
        OwnWords("journal server", "%1: no setting is called \"%2\"; ignored"), {where, name}));
  }
}

void ReadFile(const std::filesystem::path& file, JournalSettings& settings) {
  const ShopFileText text = ReadShopFile(file, kLargestSettingsFile);
  if (!text.problem.empty()) {
    settings.problems.push_back(text.problem);
  }
  std::istringstream in(text.bytes.value_or(""));
  std::string line;
  // Blank and comment lines are counted too, so "FILE:N" matches the file as an editor numbers it;
  // an unreadable file runs with empty text after its problem.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') {
      continue;
    }
    TakeLine(content, file.string() + ":" + std::to_string(number), settings);
  }
}

}  // namespace

std::string_view SettingName(std::string_view line) {
  line = Trimmed(line);
  const std::size_t equals = line.find('=');
  // A comment holding '=' still gives no name, matching ReadFile's skip of it.
  if (line.starts_with('#') || equals == std::string_view::npos) {
    return {};
  }
  return Trimmed(line.substr(0, equals));
}

bool IsTillName(std::string_view name) {
  // The 64 is bytes, checked before decoding: 22 three-byte characters (66 bytes) fail.
  if (name.empty() || name.size() > kLongestTillName) {
    return false;
  }
  while (!name.empty()) {
    const std::size_t length = Utf8CharacterLength(name);
    if (length == 0 ||
        (length == 1 && (static_cast<unsigned char>(name[0]) < 0x20 || name[0] == 0x7F))) {
      return false;
    }
    name.remove_prefix(length);
  }
  return true;
}

std::string DefaultTillName(const std::filesystem::path& shopFolder) {
  char host[HOST_NAME_MAX + 1] = {};
  // One byte is kept back so the name ends in NUL even when gethostname truncates it.
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
    std::snprintf(host, sizeof host, "till");
  }
  std::string name = std::string(host) + ":COM" + ReadSettingFile(shopFolder / kPortFileName, "2");
  // A combined name that is too long or holds a control character gives way to the fixed
  // "till:COM2".
  if (!IsTillName(name)) {
    name = "till:COM2";
  }
  return name;
}

JournalSettings ReadJournalSettings(const std::filesystem::path& shopFolder,
                                    const std::optional<std::string>& journalOnCommandLine) {
  JournalSettings settings;
  ReadFile(shopFolder / kShopSettingsFile, settings);
  // The cap comes before --journal is taken, so a problem with --journal is always told.
  if (settings.problems.size() > kMostProblemsTold) {
    // A file of junk would otherwise fill the terminal or the desktop's log, a line each.
    const std::size_t more = settings.problems.size() - kMostProblemsTold;
    settings.problems.resize(kMostProblemsTold);
    settings.problems.push_back(
        FillIn(OwnWords("journal server", "%1 more problems in %2 are not told"),
               {std::to_string(more), (shopFolder / kShopSettingsFile).string()}));
  }
  if (journalOnCommandLine) {
    TakeJournal(*journalOnCommandLine, "--journal", settings);
  }
  // Empty when no till line was usable, since a refused one leaves the name as it was.
  if (settings.till.empty()) {
    settings.till = DefaultTillName(shopFolder);
  }
  return settings;
}

}  // namespace tillview::server

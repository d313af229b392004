// Where the journal goes: the shop's tillview.conf and --journal, and the connection strings that
// are taken or refused. A password never stands in either, and no word about a refused string
// repeats it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "journal_fixture.h"
#include "server/daily_copy_settings.h"
#include "server/journal_settings.h"
#include "server/server_address.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

struct AddressCase {
  const char* name;
  const char* text;
  bool taken;
  const char* said;  // in the problem, or in the words shown when taken
};

class ServerAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServerAddresses, AreTakenOrRefusedWithoutRepeatingASecret) {
  const AddressCase& row = GetParam();
  std::string problem;
  const std::optional<server::ServerAddress> address =
      server::ParseServerAddress(row.text, problem);
  ASSERT_EQ(address.has_value(), row.taken) << problem;
  const std::string said = address ? address->shown : problem;
  EXPECT_NE(said.find(row.said), std::string::npos) << said;
  EXPECT_EQ(said.find("hunter2"), std::string::npos) << said;

  // The same on the command line: a refused string is a usage error.
  const CommandLine line = ParseCommandLine({"--journal", row.text});
  EXPECT_EQ(line.action == StartAction::kUsageError, !row.taken) << line.problem;
  EXPECT_EQ(line.problem.find("hunter2"), std::string::npos) << line.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServerAddresses,
    ::testing::Values(
        AddressCase{"Uri", "postgresql://journal.shop.lan/tillview?sslmode=verify-full&user=till",
                    true, "host=journal.shop.lan"},
        AddressCase{"Words", "host=/run/postgresql dbname=tillview sslmode=disable", true,
                    "sslmode=disable"},
        AddressCase{"PasswordFileNamed", "host=db dbname=tillview passfile=/etc/till.pgpass", true,
                    "passfile=/etc/till.pgpass"},
        AddressCase{"PasswordInUri", "postgresql://till:hunter2@journal.shop.lan/tillview", false,
                    "password file"},
        AddressCase{"PasswordInUriQuery", "postgresql://journal.shop.lan/tillview?password=hunter2",
                    false, "password file"},
        AddressCase{"PasswordInWords", "host=db password=hunter2 dbname=tillview", false,
                    "password file"},
        AddressCase{"ClientKeyPassword", "host=db sslpassword=hunter2", false, "sslpassword"},
        AddressCase{"NotAConnectionString", "journal.shop.lan", false, "postgresql://"},
        AddressCase{"Unreadable", "host='hunter2", false, "libpq cannot read"}),
    CaseName());

TEST(JournalSettings, ComeFromTheShopFileAndTheCommandLineWins) {
  ShopFolder shop;
  shop.Write("porta", "3");
  shop.Write(std::string(server::kShopSettingsFile),
             "# the shop's journal server\n"
             "journal = postgresql://journal.shop.lan/tillview\n"
             "\n"
             "till = front desk\n"
             "colour = blue\n"
             "money decimals = 2\n"
             "currency = EUR\n"
             "shop name = Bar Roma\n");
  server::JournalSettings settings = server::ReadJournalSettings(shop.Path(), std::nullopt);
  ASSERT_TRUE(settings.server);
  EXPECT_EQ(settings.server->place, "dbname=tillview host=journal.shop.lan");
  EXPECT_EQ(settings.till, "front desk");
  ASSERT_EQ(settings.problems.size(), 1U);  // the shop's money is read beside the journal's
  EXPECT_NE(settings.problems[0].find(":5: no setting is called \"colour\""), std::string::npos)
      << settings.problems[0];

  settings = server::ReadJournalSettings(shop.Path(), std::string(server::kLocalJournal));
  EXPECT_FALSE(settings.server);

  // A password in the file is refused: the journal stays on this PC, and the default name of a
  // till is the PC's and its port's.
  shop.Write(std::string(server::kShopSettingsFile),
             "journal = postgresql://till:hunter2@journal.shop.lan/tillview\ntill = \x01\n");
  settings = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_FALSE(settings.server);
  EXPECT_TRUE(settings.till.ends_with(":COM3")) << settings.till;
  ASSERT_EQ(settings.problems.size(), 2U);
  EXPECT_NE(settings.problems[0].find("password file"), std::string::npos);
  EXPECT_EQ(settings.problems[0].find("hunter2"), std::string::npos);
}

TEST(JournalSettings, NameTheFolderOfTheDailyCopies) {
  ShopFolder shop;
  server::JournalSettings none = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_TRUE(none.backupFolder.empty());
  EXPECT_EQ(none.backupCopies, 7U);

  shop.Write(std::string(server::kShopSettingsFile),
             "backup folder = /media/stick/journal\nbackup copies = 30\n");
  server::JournalSettings set = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_EQ(set.backupFolder, "/media/stick/journal");
  EXPECT_EQ(set.backupCopies, 30U);
  EXPECT_TRUE(set.problems.empty());

  shop.Write(std::string(server::kShopSettingsFile), "backup folder = stick\nbackup copies = 0\n");
  server::JournalSettings wrong = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_TRUE(wrong.backupFolder.empty());
  EXPECT_EQ(wrong.backupCopies, 7U);
  ASSERT_EQ(wrong.problems.size(), 2U);
  EXPECT_NE(wrong.problems[0].find(":1: the backup folder is an absolute path"), std::string::npos);
  EXPECT_NE(wrong.problems[1].find(":2: backup copies is a number from 1 to 3650; 7 are kept"),
            std::string::npos);

  // A wrong line after a right one: the right one's number stays, and the problem says so.
  shop.Write(std::string(server::kShopSettingsFile), "backup copies = 30\nbackup copies = 9999\n");
  server::JournalSettings later = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_EQ(later.backupCopies, 30U);
  ASSERT_EQ(later.problems.size(), 1U);
  EXPECT_NE(later.problems[0].find(":2: backup copies is a number from 1 to 3650; 30 are kept"),
            std::string::npos)
      << later.problems[0];

  // A number with more after it is not a number; a folder line that is wrong turns the daily copy
  // off, as its message says, even after a right one.
  shop.Write(std::string(server::kShopSettingsFile),
             "backup copies = 7abc\nbackup folder = /media/stick\nbackup folder = stick\n");
  server::JournalSettings trailing = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_EQ(trailing.backupCopies, 7U);
  EXPECT_TRUE(trailing.backupFolder.empty());
  ASSERT_EQ(trailing.problems.size(), 2U);
  EXPECT_NE(trailing.problems[0].find(":1: backup copies is a number"), std::string::npos);
  EXPECT_NE(trailing.problems[1].find(":3: the backup folder is an absolute path; no daily copy"),
            std::string::npos);
}

struct DailyCopyWriteCase {
  const char* name;
  const char* before;  // nullptr: no settings file yet
  const char* folder;  // "": the daily copy switched off
  std::size_t copies;
  const char* after;
};

class DailyCopyWrites : public ::testing::TestWithParam<DailyCopyWriteCase> {};

// The two lines are written where they stand, and every other line of the file, comments and
// blank lines too, stays as it was; what the reader then takes is what was written.
TEST_P(DailyCopyWrites, KeepTheFilesOtherLines) {
  const DailyCopyWriteCase& row = GetParam();
  ShopFolder shop;
  if (row.before != nullptr) {
    shop.Write(std::string(server::kShopSettingsFile), row.before);
  }
  ASSERT_EQ(server::WriteDailyCopySettings(shop.Path(), row.folder, row.copies), "");
  std::ifstream file(shop.Path() / server::kShopSettingsFile, std::ios::binary);
  std::ostringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), row.after);
  const server::JournalSettings read = server::ReadJournalSettings(shop.Path(), std::nullopt);
  EXPECT_EQ(read.backupFolder, row.folder);
  EXPECT_EQ(read.backupCopies, row.copies);
  EXPECT_TRUE(read.problems.empty()) << read.problems[0];
  // Nothing but the settings file is left beside it: the temporary file took its name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shop.Path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    JournalSettings, DailyCopyWrites,
    ::testing::Values(
        DailyCopyWriteCase{"NoFileYet", nullptr, "/media/stick", 3,
                           "backup folder = /media/stick\nbackup copies = 3\n"},
        DailyCopyWriteCase{"AddedAtTheEnd", "# front desk\njournal = local\n\ntill = front desk",
                           "/media/stick", 3,
                           "# front desk\njournal = local\n\ntill = front desk\n"
                           "backup folder = /media/stick\nbackup copies = 3\n"},
        DailyCopyWriteCase{"ReplacedWhereTheyStand",
                           "backup copies=30\ntill = front desk\n  backup folder = /mnt/old\n"
                           "# backup folder = /mnt/older\n",
                           "/media/USB STICK", 14,
                           "backup copies = 14\ntill = front desk\n"
                           "backup folder = /media/USB STICK\n# backup folder = /mnt/older\n"},
        DailyCopyWriteCase{"RepeatedLinesGo",
                           "backup folder = /a\nbackup folder = /b\nbackup copies = 2\n"
                           "backup copies = 9\n",
                           "/c", 5, "backup folder = /c\nbackup copies = 5\n"},
        DailyCopyWriteCase{"SwitchedOffTheFolderLineGoes",
                           "journal = local\r\nbackup folder = /media/stick\r\n"
                           "backup copies = 3\r\n",
                           "", 3, "journal = local\r\nbackup copies = 3\n"}),
    CaseName());

// What the reader could not give back as it was is not written, and the file stays as it was.
TEST(JournalSettings, RefuseADailyCopyTheyCannotKeep) {
  ShopFolder shop;
  const std::string before = "till = front desk\n";
  shop.Write(std::string(server::kShopSettingsFile), before);
  for (const char* folder : {"stick", "/media/stick\nbackup copies = 1", "/media/stick "}) {
    EXPECT_NE(server::WriteDailyCopySettings(shop.Path(), folder, 3).find("cannot be the folder"),
              std::string::npos)
        << folder;
  }
  for (const std::size_t copies : {std::size_t{0}, std::size_t{3651}}) {
    EXPECT_NE(server::WriteDailyCopySettings(shop.Path(), "/media/stick", copies), "") << copies;
  }
  std::ifstream file(shop.Path() / server::kShopSettingsFile, std::ios::binary);
  std::ostringstream kept;
  kept << file.rdbuf();
  EXPECT_EQ(kept.str(), before);
}

TEST(JournalSettings, TillNamesAreShortPrintableUtf8) {
  EXPECT_TRUE(server::IsTillName("front desk"));
  EXPECT_TRUE(server::IsTillName("caisse \xC3\xA9t\xC3\xA9"));
  EXPECT_TRUE(server::IsTillName(std::string(64, 'x')));
  EXPECT_FALSE(server::IsTillName(""));
  EXPECT_FALSE(server::IsTillName(std::string(65, 'x')));
  EXPECT_FALSE(server::IsTillName("tab\there"));
  EXPECT_FALSE(server::IsTillName("caisse \xE9t\xE9"));  // code page 1252, not UTF-8
}

}  // namespace
}  // namespace tillview::testing

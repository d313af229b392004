// Trouble with the journal on real files: a folder that cannot be written, a full disk, a journal
// another program holds, files that are not a journal. The journal never stops the engine, tells
// the trouble once, keeps the lines in order and writes them when it can; a damaged file is kept
// under a dated name and a new journal is started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "journal/sqlite_connection.h"
#include "journal_fixture.h"
#include "shop_folder.h"
#include "small_filesystem.h"

namespace tillview::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Reads the whole file as bytes, so a kept or untouched file can be compared byte for byte with
// its earlier contents.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts newline characters, that is, the lines the journal wrote to its log.
int LogLines(const JournalUnderTest& till) {
  const std::string log = till.log.str();
  return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

// Where a case puts its journal, and what it needs to undo its trouble.
struct Scene {
  ShopFolder shop;
  // Set only by cases that need a filesystem of their own; the matching mend functions use it when
  // it is present.
  std::unique_ptr<SmallFilesystem> disk;
  std::filesystem::path folder;
  // Holds a write transaction on the journal from LockedByAnotherProgram until MendLock rolls it
  // back.
  journal::Connection locker;
  // Filled only when a single earlier line is written; after a mend these lines must come before
  // ONE.
  std::vector<std::string> earlierLines;  // written before the trouble began
  std::string damagedFile;                // the suffix of the file to be kept aside ("", "-wal")
  // The bytes the till must keep aside unchanged; for a newer layout, the bytes it must leave in
  // place.
  std::string damagedBytes;
};

// On failure, returns the filesystem's problem, which the test turns into a skip reason. On
// success, the journal's folder moves onto that disk.
std::string UseOwnDisk(Scene& scene, const std::string& size) {
  scene.disk = std::make_unique<SmallFilesystem>(size);
  if (!scene.disk->Mounted()) {
    return scene.disk->Problem();
  }
  scene.folder = scene.disk->Path();
  return "";
}

void WriteEarlierJournal(Scene& scene, int lines = 1) {
  // The earlier journal closes at the end of this scope, so its lines are on disk before the
  // trouble is put in place.
  JournalUnderTest earlier(scene.folder);
  for (int i = 0; i < lines; ++i) {
    const std::string text = "EARLIER " + std::to_string(i);
    earlier.Line('b', text);
    if (lines == 1) {
      scene.earlierLines.push_back(text);
    }
  }
}

// Snapshot taken before the till opens anything, so the file kept aside can be checked against the
// damaged bytes exactly.
void KeepDamaged(Scene& scene, const std::string& suffix) {
  scene.damagedFile = suffix;
  scene.damagedBytes = Bytes(scene.folder / (std::string(journal::kJournalFileName) + suffix));
}

std::string UnwritableFolder(Scene& scene) {
  if (geteuid() != 0) {
    // There is no earlier journal here, so the till must create its file in a folder it cannot
    // write.
    chmod(scene.folder.c_str(), 0555);
    return "";
  }
  // Root writes where permissions forbid it: only a read-only filesystem stops it.
  const std::string problem = UseOwnDisk(scene, "1m");
  // The new disk holds no journal yet; remounting it read-only makes creating one fail.
  if (problem.empty() && !scene.disk->Remount(true)) {
    return "cannot remount the small filesystem read-only";
  }
  return problem;
}

bool MendUnwritableFolder(Scene& scene) {
  // The disk exists only on the root path, where the trouble was a read-only mount rather than
  // permissions.
  if (scene.disk) {
    return scene.disk->Remount(false);
  }
  return chmod(scene.folder.c_str(), 0755) == 0;
}

std::string JournalOnReadOnlyDisk(Scene& scene) {
  std::string problem = UseOwnDisk(scene, "1m");
  if (!problem.empty()) {
    return problem;
  }
  WriteEarlierJournal(scene);
  return scene.disk->Remount(true) ? "" : "cannot remount the small filesystem read-only";
}

bool MendReadOnlyDisk(Scene& scene) {
  return scene.disk->Remount(false);
}

std::string FullDisk(Scene& scene) {
  std::string problem = UseOwnDisk(scene, "256k");
  if (!problem.empty()) {
    return problem;
  }
  WriteEarlierJournal(scene);
  std::ofstream filler(scene.folder / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  // Writes and flushes 4096-byte blocks until one fails. The 256k disk is then full, with the
  // earlier journal already on it.
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
  return "";
}

bool MendFullDisk(Scene& scene) {
  return std::filesystem::remove(scene.folder / "filler");
}

std::string LockedByAnotherProgram(Scene& scene) {
  WriteEarlierJournal(scene);
  // BEGIN IMMEDIATE takes the database's write lock at once and keeps it until MendLock's
  // ROLLBACK, so the till cannot write meanwhile.
  if (scene.locker.Open(scene.folder / journal::kJournalFileName, SQLITE_OPEN_READWRITE) !=
          SQLITE_OK ||
      scene.locker.Execute("BEGIN IMMEDIATE") != SQLITE_OK) {
    return "cannot lock the journal: " + scene.locker.LastError();
  }
  return "";
}

bool MendLock(Scene& scene) {
  const bool released = scene.locker.Execute("ROLLBACK") == SQLITE_OK;
  scene.locker.Close();
  return released;
}

std::string NotADatabase(Scene& scene) {
  std::string text;
  // 200 lines of plain text put in the journal's place: a file that is not a database at all.
  for (int i = 0; i < 200; ++i) {
    text += "Receipts of the week, typed by hand.\n";
  }
  WriteBytes(scene.folder / journal::kJournalFileName, text);
  KeepDamaged(scene, "");
  return "";
}

std::string CorruptJournal(Scene& scene) {
  // 3000 lines make the file large enough to pass the four-page check below.
  WriteEarlierJournal(scene, 3000);
  const std::filesystem::path file = scene.folder / journal::kJournalFileName;
  std::string bytes = Bytes(file);
  if (bytes.size() < 4 * 4096) {
    return "the journal is too small to damage";
  }
  // The first page (the header and the table of tables) stays; every page after it is garbage.
  std::fill(bytes.begin() + 4096, bytes.end(), '\x5A');
  WriteBytes(file, bytes);
  KeepDamaged(scene, "");
  return "";
}

std::string ForeignDatabase(Scene& scene) {
  journal::Connection other;
  const std::filesystem::path file = scene.folder / journal::kJournalFileName;
  // A valid SQLite database, but with none of the journal's tables.
  if (other.Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK ||
      other.Execute("CREATE TABLE customer (name TEXT); INSERT INTO customer VALUES ('Ada')") !=
          SQLITE_OK) {
    return "cannot make another program's database";
  }
  other.Close();
  KeepDamaged(scene, "");
  return "";
}

std::string LogWithoutItsJournal(Scene& scene) {
  // A write-ahead log with no database beside it. The suffix makes the test compare the kept name
  // plus "-wal" with these 5000 bytes.
  WriteBytes(scene.folder / (std::string(journal::kJournalFileName) + "-wal"),
             std::string(5000, '\x01'));
  KeepDamaged(scene, "-wal");
  return "";
}

std::string NewerJournal(Scene& scene) {
  journal::Connection newer;
  const std::filesystem::path file = scene.folder / journal::kJournalFileName;
  const std::string setUp =
      "CREATE TABLE line2 (x); PRAGMA application_id=" + std::to_string(journal::kApplicationId) +
      "; PRAGMA user_version=" + std::to_string(journal::kSchemaVersion + 1) + ";";
  if (newer.Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK ||
      newer.Execute(setUp.c_str()) != SQLITE_OK) {
    return "cannot make a journal of a newer layout";
  }
  newer.Close();
  // damagedFile stays "", because this file is never kept aside; the test checks it is left byte
  // for byte as it was.
  scene.damagedBytes = Bytes(file);
  return "";
}

struct TroubleCase {
  const char* name;
  std::string (*cause)(Scene&);  // puts the trouble in place; a reason to skip, or ""
  bool (*mend)(Scene&);          // takes it away; none for a trouble nothing mends
  const char* words;             // told on the panel
  bool keptAside;                // a damaged journal kept aside and a new one started
};

class JournalTrouble : public ::testing::TestWithParam<TroubleCase> {};

void ExpectKeptAsideAndNewJournal(const Scene& scene, JournalUnderTest& till) {
  ASSERT_EQ(till.told.size(), 1U);
  EXPECT_THAT(till.told[0], StartsWith("The journal was damaged: it is kept as journal-damaged-"));
  EXPECT_EQ(LogLines(till), 1) << till.log.str();
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(scene.folder)) {
    if (entry.path().filename().string().starts_with("journal-damaged-")) {
      kept.push_back(entry.path());
    }
  }
  ASSERT_FALSE(kept.empty());
  // The kept name is taken from the panel's words, up to the first space after "journal-damaged-".
  // The damaged file's suffix is then added: for the log case, the kept name plus "-wal".
  const std::string keptName = till.told[0].substr(till.told[0].find("journal-damaged-"));
  const std::filesystem::path keptFile =
      scene.folder / (keptName.substr(0, keptName.find(' ')) + scene.damagedFile);
  EXPECT_EQ(Bytes(keptFile), scene.damagedBytes) << "the damaged file is kept as it was";
  EXPECT_EQ(till.journal->Waiting(), 0U);
  // The new journal holds only what came after the damage; nothing of the damaged one is carried
  // into it.
  EXPECT_EQ(till.LineTexts(), (std::vector<std::string>{"ONE", "TWO"}));
}

TEST_P(JournalTrouble, NeverStopsTellsOnceAndCatchesUp) {
  const TroubleCase& trouble = GetParam();
  Scene scene;
  scene.folder = scene.shop.Path();
  // A non-empty result means the trouble could not be put in place here, such as no small
  // filesystem, so the case is skipped.
  const std::string skip = trouble.cause(scene);
  if (!skip.empty()) {
    GTEST_SKIP() << skip;
  }
  JournalUnderTest till(scene.folder);
  till.Line('h', "ONE");
  till.Line('b', "TWO");
  if (trouble.keptAside) {
    ExpectKeptAsideAndNewJournal(scene, till);
    return;
  }

  ASSERT_EQ(till.told.size(), 1U) << till.log.str();
  EXPECT_THAT(till.told[0], HasSubstr(trouble.words));
  EXPECT_EQ(till.journal->Status(), till.told[0]);
  EXPECT_EQ(LogLines(till), 1) << till.log.str();
  EXPECT_THAT(till.log.str(), StartsWith("tillview: journal: " + till.told[0]));
  // Both lines are held in memory, in order, while the trouble lasts.
  EXPECT_EQ(till.journal->Waiting(), 2U);
  till.Line('c', "THREE");
  EXPECT_EQ(till.told.size(), 1U) << "the trouble is told once";

  if (trouble.mend == nullptr) {
    till.now += 60'000;
    till.Line('a', "FOUR");
    EXPECT_EQ(till.told.size(), 1U);
    // With nothing to mend, lines keep waiting even a minute later, and the panel is not told
    // again.
    EXPECT_EQ(till.journal->Waiting(), 4U);
    EXPECT_EQ(Bytes(till.File()), scene.damagedBytes) << "the journal is left as it was";
    return;
  }
  ASSERT_TRUE(trouble.mend(scene));
  till.now += 1000;
  till.Line('a', "FOUR");
  // About 1 s after the lines began waiting is too soon for a retry. About 6 s later, the next
  // line writes all that waited.
  EXPECT_EQ(till.journal->Waiting(), 4U) << "tried again only after a while";
  till.now += 5000;
  till.Line('a', "FIVE");
  EXPECT_EQ(till.journal->Waiting(), 0U);
  // Once writing works again, the panel is told an empty text, which clears the trouble's words.
  EXPECT_EQ(till.told.back(), "");
  EXPECT_THAT(till.log.str(), HasSubstr("tillview: journal: writing again"));

  std::vector<std::string> expected = scene.earlierLines;
  expected.insert(expected.end(), {"ONE", "TWO", "THREE", "FOUR", "FIVE"});
  EXPECT_EQ(till.LineTexts(), expected);
  std::int64_t sequence = 0;
  for (const journal::LineRow& line : till.Lines()) {
    // The earlier line is row 1, and the five written after the trouble follow it one by one.
    EXPECT_EQ(line.sequence, ++sequence) << "numbered without a gap";
  }
  journal::Connection check;
  ASSERT_EQ(check.Open(till.File(), SQLITE_OPEN_READONLY), SQLITE_OK);
  // The rows written in one batch after waiting must leave the file whole by SQLite's own check.
  journal::Statement integrity(check.Handle(), "PRAGMA integrity_check");
  ASSERT_EQ(integrity.Step(), SQLITE_ROW);
  EXPECT_EQ(integrity.Text(0), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalTrouble,
    ::testing::Values(TroubleCase{"UnwritableFolder", UnwritableFolder, MendUnwritableFolder,
                                  "cannot be written: its lines wait.", false},
                      TroubleCase{"JournalOnAReadOnlyDisk", JournalOnReadOnlyDisk, MendReadOnlyDisk,
                                  "cannot be written: its lines wait.", false},
                      TroubleCase{"FullDisk", FullDisk, MendFullDisk,
                                  "The disk is full: the journal's lines wait until there is room.",
                                  false},
                      TroubleCase{"LockedByAnotherProgram", LockedByAnotherProgram, MendLock,
                                  "The journal is locked by another program", false},
                      TroubleCase{"MadeByANewerTillview", NewerJournal, nullptr,
                                  "was made by a newer Tillview and is left as it is", false},
                      TroubleCase{"NotADatabase", NotADatabase, nullptr, "", true},
                      TroubleCase{"Corrupt", CorruptJournal, nullptr, "", true},
                      TroubleCase{"AnotherProgramsDatabase", ForeignDatabase, nullptr, "", true},
                      TroubleCase{"LogWithoutItsJournal", LogWithoutItsJournal, nullptr, "", true}),
    CaseName());

}  // namespace
}  // namespace tillview::testing

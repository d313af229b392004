#include "server/outbox.h"

#include <sys/stat.h>

#include <utility>

#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "journal/stored_rows.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

using journal::Statement;

constexpr int kWaitForTheWriterMilliseconds = 2000;

}  // namespace

Outbox::Outbox(std::filesystem::path journalFile) : file_(std::move(journalFile)) {}

bool Outbox::Open(std::string& problem) {
  std::error_code ignored;
  if (!std::filesystem::exists(file_, ignored)) {
    problem = FillIn(OwnWords("journal", "there is no journal %1 yet"), {file_.string()});
    return false;
  }
  struct stat opened {};
  if (stat(file_.c_str(), &opened) != 0 ||
      connection_.Open(file_, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
    problem = FillIn(OwnWords("journal server", "cannot open %1"), {file_.string()});
    return false;
  }
  device_ = opened.st_dev;
  inode_ = opened.st_ino;
  sqlite3_busy_timeout(connection_.Handle(), kWaitForTheWriterMilliseconds);
  int code = SQLITE_OK;
  const std::int64_t application = connection_.QueryInt("PRAGMA application_id", &code).value_or(0);
  if (code != SQLITE_OK || application != journal::kApplicationId) {
    problem =
        FillIn(OwnWords("journal server", "%1 is not a Tillview journal (yet)"), {file_.string()});
    connection_.Close();
    return false;
  }
  // The program's checkpointer copies the log into the file; this connection leaves that to it.
  // Its mark is written as the journal's rows are, without waiting for the disk (a power cut may
  // take the last marks back, and their rows are then sent again and found on the server): the
  // program's writer never waits for a sync of this connection.
  if (connection_.Execute("PRAGMA wal_autocheckpoint=0") != SQLITE_OK ||
      connection_.Execute("PRAGMA synchronous=NORMAL") != SQLITE_OK ||
      connection_.Execute("CREATE TABLE IF NOT EXISTS forwarded ("
                          "server TEXT PRIMARY KEY, last_seq INTEGER NOT NULL)") != SQLITE_OK) {
    problem = FillIn(OwnWords("journal server", "cannot keep the forwarded mark in %1: %2"),
                     {file_.string(), connection_.LastError()});
    connection_.Close();
    return false;
  }
  return true;
}

bool Outbox::StillTheJournal() const {
  struct stat now {};
  return stat(file_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

bool Outbox::ReadMark(const std::string& server, std::int64_t& mark, std::string& problem) {
  Statement query(connection_.Handle(), "SELECT last_seq FROM forwarded WHERE server = ?1");
  query.BindText(1, server);
  const int code = query.Step();
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    problem = FillIn(OwnWords("journal server", "cannot read the forwarded mark: %1"),
                     {connection_.LastError()});
    return false;
  }
  mark = code == SQLITE_ROW ? query.Int(0) : 0;
  return true;
}

bool Outbox::WriteMark(const std::string& server, std::int64_t mark, std::string& problem) {
  Statement write(connection_.Handle(),
                  "INSERT INTO forwarded (server, last_seq) VALUES (?1, ?2) "
                  "ON CONFLICT (server) DO UPDATE SET last_seq = excluded.last_seq");
  write.BindText(1, server);
  write.Bind(2, mark);
  if (write.Step() != SQLITE_DONE) {
    problem = FillIn(OwnWords("journal server", "cannot write the forwarded mark: %1"),
                     {connection_.LastError()});
    return false;
  }
  return true;
}

bool Outbox::Read(std::int64_t mark, std::size_t most, OutboxBatch& batch, std::string& problem) {
  batch = OutboxBatch{};
  const journal::ReadTransaction snapshot(connection_);
  Statement last(connection_.Handle(),
                 "SELECT max(seq) FROM (SELECT seq FROM line WHERE seq > ?1 UNION ALL "
                 "SELECT seq FROM traffic WHERE seq > ?1 ORDER BY seq LIMIT ?2)");
  last.Bind(1, mark);
  last.Bind(2, static_cast<std::int64_t>(most));
  if (!snapshot.Begun() || last.Step() != SQLITE_ROW) {
    problem = FillIn(OwnWords("journal", "cannot read the journal: %1"), {connection_.LastError()});
    return false;
  }
  if (last.IsNull(0)) {
    return true;  // nothing after the mark
  }
  batch.lastSequence = last.Int(0);

  Statement lines(connection_.Handle(),
                  std::string(journal::kLineColumns) + "WHERE seq > ?1 AND seq <= ?2 ORDER BY seq");
  Statement traffic(connection_.Handle(), std::string(journal::kTrafficColumns) +
                                              "WHERE seq > ?1 AND seq <= ?2 ORDER BY seq");
  // A receipt changes with a line of its own, or when it is broken off, which the row after it
  // carries: its last_seq says which, and those of the batch are all that changed. They go as
  // they stand now. One whose last line is beyond the batch (a batch cut
  // at its most rows) goes with the batch of that line: the server takes a receipt's figures only
  // with the lines they are the sums of.
  Statement receipts(connection_.Handle(),
                     std::string(journal::kReceiptColumns) +
                         "WHERE last_seq > ?1 AND last_seq <= ?2 ORDER BY number");
  for (Statement* query : {&lines, &traffic, &receipts}) {
    query->Bind(1, mark);
    query->Bind(2, batch.lastSequence);
  }
  // Steps through every row of `query`; SQLITE_DONE when all were read.
  const auto each = [](Statement& query, const auto& take) {
    int code = SQLITE_ROW;
    while ((code = query.Step()) == SQLITE_ROW) {
      take(query);
    }
    return code;
  };
  int code =
      each(lines, [&](const Statement& row) { batch.lines.push_back(journal::LineRowOf(row)); });
  if (code == SQLITE_DONE) {
    code = each(traffic,
                [&](const Statement& row) { batch.traffic.push_back(journal::TrafficRowOf(row)); });
  }
  if (code == SQLITE_DONE) {
    code = each(receipts, [&](const Statement& row) {
      batch.receipts.push_back(journal::ReceiptRowOf(row));
    });
  }
  if (code != SQLITE_DONE) {
    problem = FillIn(OwnWords("journal", "cannot read the journal: %1"), {connection_.LastError()});
    batch = OutboxBatch{};
    return false;
  }
  return true;
}

}  // namespace tillview::server

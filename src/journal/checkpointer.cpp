#include "journal/checkpointer.h"

#include <chrono>

#include "journal/sqlite_connection.h"

namespace tillview::journal {
namespace {

// SQLite's own threshold for a checkpoint: some four megabytes of log.
constexpr int kLongLog = 1000;
constexpr std::chrono::seconds kEvery{5};

// A connection checkpoints only once it has read the database and seen that it keeps a log.
bool Open(Connection& connection, const std::filesystem::path& file) {
  if (connection.Open(file, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
    return false;
  }
  int code = SQLITE_OK;
  connection.QueryInt("PRAGMA user_version", &code);
  if (code != SQLITE_OK) {
    connection.Close();
  }
  return connection.IsOpen();
}

}  // namespace

Checkpointer::Checkpointer(std::filesystem::path file)
    : file_(std::move(file)), worker_("checkpointer") {
  worker_.Post([this] { Run(); });
}

Checkpointer::~Checkpointer() {
  worker_.Stop();
}

void Checkpointer::LogHasPages(int pages) {
  if (pages < kLongLog) {
    return;
  }
  worker_.Wake();
}

void Checkpointer::Run() {
  Connection connection;
  while (worker_.Rest(kEvery) != background::Worker::Rested::kStopping) {
    if (connection.IsOpen() || Open(connection, file_)) {
      sqlite3_wal_checkpoint_v2(connection.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
    }
  }
}

}  // namespace tillview::journal

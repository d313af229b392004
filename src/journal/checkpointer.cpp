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
    : file_(std::move(file)), thread_([this] { Run(); }) {}

Checkpointer::~Checkpointer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Checkpointer::LogHasPages(int pages) {
  if (pages < kLongLog) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    due_ = true;
  }
  wake_.notify_one();
}

void Checkpointer::Run() {
  Connection connection;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kEvery, [this] { return due_ || stopping_; });
    if (stopping_) {
      break;
    }
    due_ = false;
    lock.unlock();
    if (connection.IsOpen() || Open(connection, file_)) {
      sqlite3_wal_checkpoint_v2(connection.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
    }
    lock.lock();
  }
}

}  // namespace tillview::journal

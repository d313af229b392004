#pragma once

#include <filesystem>

#include "background/worker.h"

namespace tillview::journal {

// Copies a journal's write-ahead log into the database file on a thread of its own, with a
// connection of its own, so that the one who writes never waits for the disk: a commit only
// appends to the log, and the checkpoint, which syncs the disk, happens here. It runs every few
// seconds, and at once when the writer says the log has grown long. A checkpoint of this kind
// waits for no one and blocks no one; a failed one is tried again the next time.
class Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path file);
  ~Checkpointer();  // waits for a checkpoint under way to end
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // The log holds this many pages: a long log is copied now. Cheap enough for every commit.
  void LogHasPages(int pages);

 private:
  void Run();

  std::filesystem::path file_;
  background::Worker worker_;  // last: its job starts once everything above is ready
};

}  // namespace tillview::journal

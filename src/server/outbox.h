#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_entry.h"
#include "journal/journal_source.h"
#include "journal/sqlite_connection.h"

namespace tillview::server {

using journal::TrafficRow;

// Rows of the local journal that go to the server in one transaction: those after the mark, in
// order. The server works out the receipts' figures from the lines; the change the register
// showed is not in them, and goes with the line that closed its sale.
struct OutboxBatch {
  std::vector<journal::LineRow> lines;
  std::vector<TrafficRow> traffic;
  std::map<std::int64_t, std::int64_t> changeShown;  // by the line's number
  std::int64_t lastSequence = 0;                     // the last row of the batch

  bool Empty() const { return lines.empty() && traffic.empty(); }
  std::size_t Rows() const { return lines.size() + traffic.size(); }
};

// Which server a till last wrote to, as PostgreSQL tells its servers apart: the system identifier
// (the same on a standby as on the primary it was copied from) and the timeline (one more on a
// standby promoted to primary than on the primary it followed).
struct ServerTimeline {
  std::string systemIdentifier;
  std::int64_t timeline = 0;
};

// The local journal as the sender sees it, on a connection of the sender's own: the rows not yet
// forwarded to a server, and the mark of how far that server has them. The mark lives in the
// journal's own file, in a table of its own ("forwarded": one row a server), which older programs
// leave alone. The sender's writes there take some microseconds; the program's writer waits for
// them rather than taking the journal for locked.
class Outbox {
 public:
  explicit Outbox(std::filesystem::path journalFile);

  // False, with why, when the journal is not there (yet) or cannot be read.
  bool Open(std::string& problem);
  bool IsOpen() const { return connection_.IsOpen(); }
  void Close() { connection_.Close(); }
  // False once the file open is no longer the journal's: a damaged journal was moved aside and a
  // new one begun in its place.
  bool StillTheJournal() const;

  // How far `server` (an address's place) has this till's rows; 0 when it has none.
  bool ReadMark(const std::string& server, std::int64_t& mark, std::string& problem);
  // Called only once the server has committed every row up to `mark`.
  bool WriteMark(const std::string& server, std::int64_t mark, std::string& problem);

  // The server this till last wrote to at `server` (an address's place); nothing when none is
  // known.
  std::optional<ServerTimeline> ReadTimeline(const std::string& server);
  bool WriteTimeline(const std::string& server, const ServerTimeline& timeline,
                     std::string& problem);

  // The journal's first and last row numbers; zeros when it has none.
  bool Bounds(std::int64_t& first, std::int64_t& last, std::string& problem);
  // The time and text of row `sequence` (a line or an item of traffic); nothing when there is no
  // such row.
  std::optional<std::pair<journal::UtcMillis, std::string>> RowAt(std::int64_t sequence);

  // Up to `most` rows after `mark`, in one snapshot of the journal.
  bool Read(std::int64_t mark, std::size_t most, OutboxBatch& batch, std::string& problem);

 private:
  std::filesystem::path file_;
  journal::Connection connection_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace tillview::server

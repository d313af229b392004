#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "background/worker.h"
#include "journal/shop_journal.h"
#include "server/outbox.h"
#include "server/pg_session.h"
#include "server/server_address.h"

namespace tillview::server {

// Where the sender stands with its server.
enum class ServerState {
  kConnecting,   // not connected yet since the start
  kForwarding,   // connected: the rows go to the server as they come
  kUnreachable,  // the server cannot be reached: the rows wait in the local journal
  kRefused,      // the server said no (the login, the rights, another till's rows): they wait
  kNewerLayout,  // the server's tables are a newer Tillview's: they wait
  kReplaced,     // the server is an older timeline than the one this till last wrote to: they wait
};

// The points of a forwarding transaction, where a test may break in.
enum class SendStep { kBegun, kLinesSent, kTrafficSent, kReceiptsSent, kCommitted };

// Forwards a till's local journal to the journal server, in order, on a thread of its own with a
// connection of its own to the journal's file, so that the till's passes never wait for it. The
// local journal is where every row is first committed; the server gets each row exactly once:
// rows go in transactions keyed by the till and its own sequence numbers, a row the server
// already has is left as it is, and the mark of how far the server has them is moved in the local
// journal only after the server committed. A transaction cut off anywhere is sent again whole.
// While the server cannot be reached, or refuses, the rows wait and the sender tries again, less
// and less often; its state is told in words, once for each change.
class ServerSender {
 public:
  struct Settings {
    std::chrono::milliseconds firstRetry{500};      // after the first failure
    std::chrono::milliseconds longestRetry{30000};  // the retries double up to this
    std::chrono::milliseconds gather{100};       // new rows wait this long for more to go with them
    std::chrono::milliseconds idleCheck{10000};  // an idle connection is checked this often
    std::chrono::milliseconds silence{15000};    // the longest wait for a word from the server
    std::size_t mostPerBatch = 1000;             // rows in one transaction
    // For tests: called at each step of a forwarding transaction with the server's process id;
    // false ends the sender there and then, as if the till had been switched off.
    std::function<bool(SendStep step, int serverProcess)> faultHook;
  };
  // Called on the sender's thread with the words for the panel whenever they change.
  using StatusListener = std::function<void(const std::string& words)>;

  // Starts forwarding the journal `journalFile` that `journal` writes, as the till named `till`.
  // `log` takes one line for each change of state (standard error in the program).
  ServerSender(journal::ShopJournal& journal, std::filesystem::path journalFile,
               ServerAddress server, std::string till, StatusListener onStatus, std::ostream& log,
               Settings settings);
  ServerSender(journal::ShopJournal& journal, std::filesystem::path journalFile,
               ServerAddress server, std::string till, StatusListener onStatus, std::ostream& log);
  // Ends at once: a transaction under way is rolled back by the server and sent again next time.
  ~ServerSender();
  ServerSender(const ServerSender&) = delete;
  ServerSender& operator=(const ServerSender&) = delete;

  // The journal holds rows up to `lastSequence`. Called by the journal's writer; returns at once.
  void RowsWritten(std::int64_t lastSequence);

  ServerState State() const;
  std::string Words() const;
  // Every change of words so far, in order.
  std::vector<std::string> Told() const;
  // The last row the server has committed, as far as this sender has seen.
  std::int64_t Forwarded() const { return forwarded_; }
  const ServerAddress& Server() const { return server_; }
  const std::string& Till() const { return till_; }

 private:
  enum class Sent { kAll, kFailed, kSwitchedOff };
  enum class Woken { kRows, kIdle, kStopping };
  // What a new connection found: the server takes this journal's rows; the journal goes on in a
  // new one after the server's rows; the server may not have them (another timeline, another
  // till's rows); the server did not answer.
  enum class Joined { kJoined, kRejoining, kRefused, kFailed };

  void Run();
  bool Connect();
  bool Register();
  bool AskWhatTheServerHas();
  Joined Join(Outbox& outbox);
  Joined JoinTheTimeline(Outbox& outbox);
  Joined JoinTheRows(Outbox& outbox);
  std::optional<bool> SameRowOnServer(Outbox& outbox, std::int64_t sequence);
  bool WaitForTheNewJournal(const Outbox& outbox);
  std::int64_t CheckedMark(std::int64_t mark);
  Sent Send(const OutboxBatch& batch, std::int64_t mark);
  bool SameRowsOnServer(const OutboxBatch& batch, std::int64_t mark);
  bool Step(SendStep step);
  void Failed(const PgResult& result, const std::string& refusal);
  Woken WaitForRows(std::int64_t mark);
  bool RowsAfter(std::int64_t mark) const;
  bool Pause(std::chrono::milliseconds duration);
  bool Stopping() const;
  void Tell(ServerState state, const std::string& reason, const std::string& detail);
  void Note(const std::string& trouble);

  journal::ShopJournal& journal_;
  std::filesystem::path journalFile_;
  ServerAddress server_;
  std::string till_;
  StatusListener onStatus_;
  std::ostream& log_;
  Settings settings_;

  PgSession session_;  // the sender's thread alone uses it; Interrupt comes from any thread
  std::atomic<std::int64_t> forwarded_{0};
  bool switchedOff_ = false;  // the sender's thread alone
  std::string lastNote_;      // the sender's thread alone
  // The last row of this till that the server holds, as it said on connecting; -1 once taken
  // into account. The sender's thread alone, as are the three below.
  std::int64_t serverHas_ = -1;
  journal::NumbersGiven serverNumbers_;  // the highest row and receipt numbers of the till there
  bool justConnected_ = false;           // the server's timeline and rows are still to be compared
  std::optional<ServerTimeline> timelineToKeep_;  // kept once a row was written to the server

  mutable std::mutex mutex_;
  std::int64_t newest_ = 0;  // the last row the journal said it wrote
  ServerState state_ = ServerState::kConnecting;
  std::string words_;
  std::vector<std::string> told_;

  background::Worker worker_;  // last: its job starts once everything above is ready
};

// The words the panel shows for a sender in `state`.
std::string ServerWords(ServerState state, const ServerAddress& server, const std::string& reason);

}  // namespace tillview::server

#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "background/worker.h"
#include "journal/journal_source.h"
#include "server/pg_session.h"
#include "server/server_address.h"

namespace tillview::server {

// The journal server read for the journal window and the export: the rows of every till, or of
// the one chosen. It reads only; a server without this program's layout is not read.
class ServerJournalReader : public journal::JournalSource {
 public:
  // Every wait for the server (connecting, each answer, each row of an export) ends after
  // `silence` without a word from it.
  explicit ServerJournalReader(ServerAddress server,
                               PgSession::Duration silence = std::chrono::seconds(2));
  // Connecting waits at most `connectSilence`, answers `silence`.
  ServerJournalReader(ServerAddress server, PgSession::Duration silence,
                      PgSession::Duration connectSilence);
  ~ServerJournalReader() override;
  ServerJournalReader(const ServerJournalReader&) = delete;
  ServerJournalReader& operator=(const ServerJournalReader&) = delete;

  // Connects and checks the layout; false, with why, when the server cannot be read.
  bool Open(std::string& problem);

  std::vector<std::string> Tills() override;
  void ChooseTill(std::string till) override { till_ = std::move(till); }
  std::vector<journal::ReceiptRow> ReceiptsOf(journal::LocalDate day) override;
  std::vector<journal::LineRow> LinesOf(const std::string& till, std::int64_t receipt) override;
  void ForEachLine(journal::UtcMillis from, journal::UtcMillis to,
                   const std::function<void(const journal::LineRow&)>& take) override;
  std::vector<journal::LineRow> Search(std::string_view typed, std::size_t most) override;
  // The figures the server keeps of each till's days, the receipts' own with them; nothing when
  // a day near the period was counted under other bounds than this PC's (another time zone).
  std::optional<journal::KeptFigures> KeptFiguresOf(journal::LocalDate from,
                                                    journal::LocalDate to) override;
  journal::DaySummary SummaryOf(journal::LocalDate day) override;
  std::optional<journal::LocalDate> DayWithLinesBefore(journal::LocalDate day) override;
  std::optional<journal::LocalDate> DayWithLinesAfter(journal::LocalDate day) override;
  std::optional<journal::LocalDate> FirstDay() override;
  std::optional<journal::LocalDate> LastDay() override;
  // The sum of each till's last sequence number.
  std::int64_t ChangeMark() override;
  journal::ChainCheck VerifyChain() override;
  std::string Problem() const override { return problem_; }
  // Ends the connection's waits for good and asks the server to stop the statement under way,
  // which would otherwise run on there to its end.
  void Interrupt() override;

 private:
  PgResult Ask(const std::string& sql, const PgParams& params);
  // "the journal server HOST: problem", in the user's language.
  std::string ServerProblem(const std::string& problem) const;
  // The query's parameters: those given, then the till chosen.
  PgParams WithTill(PgParams params) const;
  std::optional<journal::LocalDate> DayOf(const std::string& sql, journal::UtcMillis bound);
  // Whether every day the server keeps figures of from `from` to `to` has this PC's bounds.
  bool DaysHaveLocalBounds(journal::LocalDate from, journal::LocalDate to);

  ServerAddress server_;
  PgSession::Duration silence_;
  PgSession::Duration connectSilence_;
  PgSession session_;
  std::atomic<PGcancel*> cancel_ = nullptr;  // taken by the first Interrupt
  std::string till_;                         // empty: every till
  std::string problem_;
  // Asks the server to stop a statement. PQcancel opens a connection of its own to the server and
  // waits for it to close: on a worker that nobody waits for, so that neither the interrupting
  // thread nor the one whose statement is cancelled waits on a server that may have gone silent.
  background::Worker canceller_{"server cancel", background::Worker::Ending::kLeaveToFinish};
};

}  // namespace tillview::server

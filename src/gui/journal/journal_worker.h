#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "background/worker.h"
#include "journal/journal_source.h"
#include "server/journal_to_read.h"

class QObject;

namespace tillview {

// What the worker knew of the journal when it answered a question.
struct JournalFacts {
  bool readable = false;  // a journal was open for the question and still is
  bool opened = false;    // the journal was opened (or tried) for it: `note` and `tills` are new
  std::vector<std::string> tills;  // when opened: those of a journal server, none for one till's
  std::string till;                // the till read: the one asked for, or every till ("")
  std::string note;                // when opened: why this till's own journal stands in
  std::string problem;             // why it could not be opened or read; empty when it was
  bool failed = false;             // the journal was open but did not answer: it is closed now
};

// Reads the journal for the journal window on a thread of its own, so that the window's thread,
// which also runs the register's mirror, never waits for a query. The journal is opened on that
// thread and its connection stays there. Answers come back to the window's thread as queued
// events. Within a kind of question a newer one replaces the older: the older is interrupted, or
// left out when it has not begun, and its answer, should it still come, is dropped.
class JournalWorker {
 public:
  using Opener = std::function<server::JournalToRead()>;

  enum class Kind : std::size_t {
    kDay,     // the day's receipts and summary, the refresh, stepping to a day with lines
    kLines,   // the lines of one receipt
    kSearch,  // a search across all days
    kReport,  // the report of a period
    kExport,  // each export runs to its end and is answered: none replaces another
    kVerify,  // a walk of the journal's chain
  };

  // Answers are shown on the thread of `window`, which outlives this worker.
  JournalWorker(Opener open, QObject& window);
  // Interrupts the question under way and waits for the thread, which every journal lets go at
  // once (a server's connection under way waits at most its short connect limit).
  ~JournalWorker();
  JournalWorker(const JournalWorker&) = delete;
  JournalWorker& operator=(const JournalWorker&) = delete;

  // Reads on the worker's thread what `read` reads of the journal with `till` chosen, then calls
  // `show` with the answer on the window's thread, unless a newer question of `kind` came
  // meanwhile. With no journal to read, `show` has an empty answer and the facts say why.
  template <class Answer>
  void Ask(Kind kind, std::string till, std::function<Answer(journal::JournalSource&)> read,
           std::function<void(const Answer&, const JournalFacts&)> show) {
    Enqueue(kind, std::move(till),
            [read = std::move(read), show = std::move(show)](journal::JournalSource* source) {
              auto answer = std::make_shared<Answer>(source != nullptr ? read(*source) : Answer{});
              return Shown([show, answer](const JournalFacts& facts) { show(*answer, facts); });
            });
  }
  // Closes the journal after the questions asked so far: the next one opens it afresh.
  void Forget();
  // A question of `kind` is asked and its answer not yet shown.
  bool Pending(Kind kind) const;
  bool AnyPending() const;

 private:
  using Shown = std::function<void(const JournalFacts&)>;
  using Read = std::function<Shown(journal::JournalSource*)>;
  struct Question {
    Kind kind;
    std::uint64_t number;
    std::string till;
    Read read;
  };

  void Enqueue(Kind kind, std::string till, Read read);
  // On the worker's thread.
  void Answer(const Question& question);
  JournalFacts OpenUnlessOpen(const std::string& till);
  bool Begin(const Question& question);
  bool End();
  void Deliver(const Question& question, Shown shown, JournalFacts facts);
  bool Stale(const Question& question) const;
  // On the window's thread: stops the question of `kind` under way.
  void InterruptIfRunning(Kind kind);

  static constexpr std::size_t kKinds = 6;
  static constexpr std::size_t Index(Kind kind) { return static_cast<std::size_t>(kind); }

  Opener open_;
  QObject& window_;
  background::Worker worker_{"journal reader"};  // the questions, in the order they were asked

  std::array<std::atomic<std::uint64_t>, kKinds> asked_{};  // the newest question of each kind
  std::array<std::uint64_t, kKinds> shown_{};  // the last answer shown; the window's thread only

  // The journal and the question under way: replaced on the worker's thread, interrupted from
  // the window's, under `mutex_`.
  mutable std::mutex mutex_;
  std::unique_ptr<journal::JournalSource> source_;
  std::optional<Kind> running_;
  bool interrupted_ = false;
  bool stopping_ = false;
};

}  // namespace tillview

/*
 * These classes let a test stall journal reads the way a slow server would. HeldJournal wraps a
 * JournalReader and calls Gate::Pass before each timed question. Pass records the question's name
 * and, off the main thread, blocks while the gate is holding. Search and SummaryOf also record
 * when they are answered. A test calls Hold, lets the window start reading, checks Holding and
 * Asked, then calls Release. Tills, ChooseTill and Problem pass straight through, and one Gate may
 * be shared by several journals through OpenHeld.
 */
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "journal/journal_reader.h"
#include "server/journal_to_read.h"

namespace tillview::testing {

// Holds every question to the journal until the test lets them go, as a slow journal server
// would. A question asked on the window's own thread is never held (it would hold the test
// itself): it is noted instead.
class Gate {
 public:
  void Hold() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
  }
  // Wakes every waiting question. Each one rechecks its predicate, which is now true for all of
  // them.
  void Release() {
    const std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
  }
  // Lets the questions of an interrupted journal go, as a server's interrupted connection does.
  void Interrupt(std::atomic<bool>& interrupted) {
    // The flag is set under the gate's lock, so a waiter cannot miss it between checking its
    // predicate and sleeping. Waiters of other journals wake too but sleep again, because their
    // own flags are still false.
    const std::lock_guard lock(mutex_);
    interrupted = true;
    ++interruptions_;
    changed_.notify_all();
  }
  // Called before each question, named by what it asks, of a journal interrupted when
  // `interrupted`: that one's questions are never held.
  void Pass(const std::string& question, const std::atomic<bool>& interrupted) {
    std::unique_lock lock(mutex_);
    // The question is recorded before the thread check, so questions asked on the window thread
    // still appear in Asked.
    asked_.push_back(question);
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
      askedOnWindowThread_ = true;
      return;
    }
    // held_ counts the threads waiting right now, so Holding() tells the test that a question has
    // actually reached the gate.
    ++held_;
    changed_.wait(lock, [&] { return !holding_ || interrupted; });
    --held_;
  }
  // Called when the journal has answered `question`.
  void Answered(const std::string& question) {
    const std::lock_guard lock(mutex_);
    answered_.push_back(question);
  }

  bool Holding() const {
    const std::lock_guard lock(mutex_);
    return held_ > 0;
  }
  int Interruptions() const {
    const std::lock_guard lock(mutex_);
    return interruptions_;
  }
  bool AskedOnWindowThread() const {
    const std::lock_guard lock(mutex_);
    return askedOnWindowThread_;
  }
  std::vector<std::string> Asked() const {
    const std::lock_guard lock(mutex_);
    return asked_;
  }
  std::vector<std::string> AnsweredSoFar() const {
    const std::lock_guard lock(mutex_);
    return answered_;
  }

 private:
  // Mutable so that the const getters can lock it too.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  int held_ = 0;
  int interruptions_ = 0;
  bool askedOnWindowThread_ = false;
  std::vector<std::string> asked_;
  std::vector<std::string> answered_;
};

// A till's own journal file whose every question waits at `gate` first.
class HeldJournal : public journal::JournalSource {
 public:
  HeldJournal(std::shared_ptr<Gate> gate, std::unique_ptr<journal::JournalReader> reader)
      : gate_(std::move(gate)), reader_(std::move(reader)) {}

  std::vector<std::string> Tills() override { return reader_->Tills(); }
  void ChooseTill(std::string till) override { reader_->ChooseTill(std::move(till)); }
  std::vector<journal::ReceiptRow> ReceiptsOf(journal::LocalDate day) override {
    gate_->Pass("ReceiptsOf", interrupted_);
    return reader_->ReceiptsOf(day);
  }
  std::vector<journal::LineRow> LinesOf(const std::string& till, std::int64_t receipt) override {
    gate_->Pass("LinesOf", interrupted_);
    return reader_->LinesOf(till, receipt);
  }
  void ForEachLine(journal::UtcMillis from, journal::UtcMillis to,
                   const std::function<void(const journal::LineRow&)>& take) override {
    gate_->Pass("ForEachLine", interrupted_);
    reader_->ForEachLine(from, to, take);
  }
  std::vector<journal::LineRow> Search(std::string_view typed, std::size_t most) override {
    // The typed text is part of the name, so tests can tell one search from another in Asked and
    // AnsweredSoFar.
    const std::string question = "Search " + std::string(typed);
    gate_->Pass(question, interrupted_);
    std::vector<journal::LineRow> hits = reader_->Search(typed, most);
    gate_->Answered(question);
    return hits;
  }
  journal::DaySummary SummaryOf(journal::LocalDate day) override {
    gate_->Pass("SummaryOf", interrupted_);
    journal::DaySummary summary = reader_->SummaryOf(day);
    gate_->Answered("SummaryOf");
    return summary;
  }
  std::optional<journal::LocalDate> DayWithLinesBefore(journal::LocalDate day) override {
    gate_->Pass("DayWithLinesBefore", interrupted_);
    return reader_->DayWithLinesBefore(day);
  }
  std::optional<journal::LocalDate> DayWithLinesAfter(journal::LocalDate day) override {
    gate_->Pass("DayWithLinesAfter", interrupted_);
    return reader_->DayWithLinesAfter(day);
  }
  std::optional<journal::LocalDate> FirstDay() override {
    gate_->Pass("FirstDay", interrupted_);
    return reader_->FirstDay();
  }
  std::optional<journal::LocalDate> LastDay() override {
    gate_->Pass("LastDay", interrupted_);
    return reader_->LastDay();
  }
  std::int64_t ChangeMark() override {
    gate_->Pass("ChangeMark", interrupted_);
    return reader_->ChangeMark();
  }
  journal::ChainCheck VerifyChain() override {
    gate_->Pass("VerifyChain", interrupted_);
    return reader_->VerifyChain();
  }
  std::string Problem() const override { return reader_->Problem(); }
  // The gate is opened first, so questions waiting at it go on to the reader.
  void Interrupt() override {
    gate_->Interrupt(interrupted_);
    reader_->Interrupt();
  }

 private:
  std::shared_ptr<Gate> gate_;
  // Set only through Gate::Interrupt and never cleared, so once this journal is interrupted none
  // of its questions wait again.
  std::atomic<bool> interrupted_ = false;
  std::unique_ptr<journal::JournalReader> reader_;
};

// Opens the journal file behind `gate`.
inline server::JournalToRead OpenHeld(const std::shared_ptr<Gate>& gate,
                                      const std::filesystem::path& file) {
  server::JournalToRead opened;
  auto reader = std::make_unique<journal::JournalReader>();
  // When Open fails, source stays empty and opened.problem keeps the reader's message.
  if (reader->Open(file, opened.problem)) {
    opened.source = std::make_unique<HeldJournal>(gate, std::move(reader));
  }
  return opened;
}

}  // namespace tillview::testing

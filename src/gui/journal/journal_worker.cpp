#include "gui/journal/journal_worker.h"

#include <QObject>
#include <algorithm>

namespace tillview {

JournalWorker::JournalWorker(Opener open, QObject& window)
    : open_(std::move(open)), window_(window) {}

JournalWorker::~JournalWorker() {
  worker_.Stop([this] {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    if (running_ && source_) {
      source_->Interrupt();
    }
  });
  // The journal's connection closes here, on this thread, once the worker's has ended: no two
  // threads ever use it at once.
  source_.reset();
}

void JournalWorker::Enqueue(Kind kind, std::string till, Read read) {
  // Numbered first: the older question then either finds itself replaced before it begins, or
  // is under way and interrupted.
  Question question{kind, ++asked_[Index(kind)], std::move(till), std::move(read)};
  InterruptIfRunning(kind);
  worker_.Post([this, question = std::move(question)] { Answer(question); });
}

void JournalWorker::Forget() {
  worker_.Post([this] {
    const std::lock_guard lock(mutex_);
    source_.reset();
  });
}

bool JournalWorker::Pending(Kind kind) const {
  return shown_[Index(kind)] != asked_[Index(kind)];
}

bool JournalWorker::AnyPending() const {
  return Pending(Kind::kDay) || Pending(Kind::kLines) || Pending(Kind::kSearch) ||
         Pending(Kind::kReport) || Pending(Kind::kExport) || Pending(Kind::kVerify);
}

void JournalWorker::InterruptIfRunning(Kind kind) {
  if (kind == Kind::kExport) {
    return;
  }
  const std::lock_guard lock(mutex_);
  if (running_ == kind && source_) {
    interrupted_ = true;
    source_->Interrupt();
  }
}

bool JournalWorker::Stale(const Question& question) const {
  return question.kind != Kind::kExport && question.number != asked_[Index(question.kind)];
}

void JournalWorker::Answer(const Question& question) {
  if (Stale(question) || worker_.Stopping()) {
    return;  // replaced before it began, or the window closing: not even the journal is opened
  }
  JournalFacts facts = OpenUnlessOpen(question.till);
  if (!Begin(question)) {
    return;
  }
  Shown shown = question.read(source_.get());
  if (source_ && !source_->Problem().empty()) {
    facts.problem = source_->Problem();
    facts.failed = true;
  }
  if (End()) {
    Deliver(question, std::move(shown), std::move(facts));
  }
}

JournalFacts JournalWorker::OpenUnlessOpen(const std::string& till) {
  JournalFacts facts;
  if (!source_) {
    server::JournalToRead opened = open_();
    facts.opened = true;
    facts.note = std::move(opened.note);
    facts.problem = std::move(opened.problem);
    if (opened.source) {
      facts.tills = opened.source->Tills();
    }
    const std::lock_guard lock(mutex_);
    source_ = std::move(opened.source);
  }
  if (source_) {
    const bool known = std::find(facts.tills.begin(), facts.tills.end(), till) != facts.tills.end();
    // A journal opened afresh may no longer hold the till chosen: every till is read then.
    facts.till = !facts.opened || known ? till : std::string();
    source_->ChooseTill(facts.till);
  }
  return facts;
}

// The question goes under way unless the window is closing or a newer one replaced it.
bool JournalWorker::Begin(const Question& question) {
  const std::lock_guard lock(mutex_);
  if (stopping_ || Stale(question)) {
    return false;
  }
  running_ = question.kind;
  interrupted_ = false;
  return true;
}

// True when the answer is whole. An interrupted journal is opened afresh for the next question,
// and so is one that failed: the server may be back, or the reading fall back to this till's
// own journal.
bool JournalWorker::End() {
  const std::lock_guard lock(mutex_);
  running_.reset();
  if (interrupted_ || stopping_ || (source_ && !source_->Problem().empty())) {
    source_.reset();
  }
  return !interrupted_ && !stopping_;
}

void JournalWorker::Deliver(const Question& question, Shown shown, JournalFacts facts) {
  facts.readable = source_ != nullptr;
  QMetaObject::invokeMethod(
      &window_,
      [this, question, shown = std::move(shown), facts = std::move(facts)] {
        if (Stale(question)) {
          return;
        }
        shown_[Index(question.kind)] = question.number;
        shown(facts);
      },
      Qt::QueuedConnection);
}

}  // namespace tillview

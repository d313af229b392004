#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "background/worker.h"

namespace tillview {

// A copy of the journal made on a worker of its own, so that the register's passes go on while a
// slow stick takes it. `done` gets the copy's problem ("" when it is whole) on the window's
// thread, as a queued event. The copy touches nothing of the window's; the object's end waits for
// a copy under way.
class BackgroundCopy : public QObject {
 public:
  BackgroundCopy(QObject* parent, std::function<std::string()> copy,
                 std::function<void(const std::string&)> done);
  BackgroundCopy(const BackgroundCopy&) = delete;
  BackgroundCopy& operator=(const BackgroundCopy&) = delete;

  bool Finished() const { return finished_; }
  // The object deletes itself once `done` has run: a copy nobody else keeps.
  void EndWhenDone() { endWhenDone_ = true; }

 private:
  void Finish(const std::string& problem);

  std::function<void(const std::string&)> done_;
  bool finished_ = false;
  bool endWhenDone_ = false;
  background::Worker worker_{"journal copy"};  // last: the first to end, after the copy
};

}  // namespace tillview

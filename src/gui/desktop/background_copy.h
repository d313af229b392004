#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <future>
#include <string>

namespace tillview {

// A copy of the journal made on a thread of its own, so that the register's passes go on while a
// slow stick takes it. `done` gets the copy's problem ("" when it is whole) on the window's
// thread. The copy touches nothing of the window's; the object's end waits for a copy under way.
class BackgroundCopy : public QObject {
 public:
  BackgroundCopy(QObject* parent, std::function<std::string()> copy,
                 std::function<void(const std::string&)> done);
  ~BackgroundCopy() override;
  BackgroundCopy(const BackgroundCopy&) = delete;
  BackgroundCopy& operator=(const BackgroundCopy&) = delete;

  bool Finished() const { return finished_; }
  // The object deletes itself once `done` has run: a copy nobody else keeps.
  void EndWhenDone() { endWhenDone_ = true; }

 private:
  void LookAtTheCopy();

  std::future<std::string> result_;
  std::function<void(const std::string&)> done_;
  QTimer look_;
  bool finished_ = false;
  bool endWhenDone_ = false;
};

}  // namespace tillview

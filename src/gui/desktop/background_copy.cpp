/*
 * Runs the copy function on the object's own worker, then queues Finish back to the object's
 * thread with the returned problem text.
 */
#include "gui/desktop/background_copy.h"

namespace tillview {

BackgroundCopy::BackgroundCopy(QObject* parent, std::function<std::string()> copy,
                               std::function<void(const std::string&)> done)
    : QObject(parent), done_(std::move(done)) {
  worker_.Post([this, copy = std::move(copy)] {
    std::string problem = copy();
    // Queued on this object, so done_ runs on the object's thread rather than the worker's.
    QMetaObject::invokeMethod(
        this, [this, problem = std::move(problem)] { Finish(problem); }, Qt::QueuedConnection);
  });
}

void BackgroundCopy::Finish(const std::string& problem) {
  finished_ = true;
  done_(problem);
  if (endWhenDone_) {
    // Deleted later rather than now, because this call is still running inside a member of the
    // object.
    deleteLater();
  }
}

}  // namespace tillview

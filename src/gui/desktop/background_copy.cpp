#include "gui/desktop/background_copy.h"

#include <chrono>

namespace tillview {

BackgroundCopy::BackgroundCopy(QObject* parent, std::function<std::string()> copy,
                               std::function<void(const std::string&)> done)
    : QObject(parent),
      result_(std::async(std::launch::async, std::move(copy))),
      done_(std::move(done)) {
  // A copy takes seconds at least; a look every 50 ms tells its end soon enough.
  look_.setInterval(std::chrono::milliseconds(50));
  connect(&look_, &QTimer::timeout, this, [this] { LookAtTheCopy(); });
  look_.start();
}

BackgroundCopy::~BackgroundCopy() {
  if (result_.valid()) {
    result_.wait();
  }
}

void BackgroundCopy::LookAtTheCopy() {
  if (result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  look_.stop();
  finished_ = true;
  done_(result_.get());
  if (endWhenDone_) {
    deleteLater();
  }
}

}  // namespace tillview

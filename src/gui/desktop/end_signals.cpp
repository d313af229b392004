#include "gui/desktop/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace tillview {
namespace {

// The pipe's ends: [0] read by the notifier, [1] written by the handler. One program, one pipe.
std::array<int, 2> signalPipe{-1, -1};
constexpr std::array<int, 3> kEndingSignals{SIGTERM, SIGINT, SIGHUP};

void WriteSignalByte(int /*signal*/) {
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already holds a byte that ends the program.
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void HandleEndingSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kEndingSignals) {
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

EndOnSignals::EndOnSignals(std::function<void()> end) : end_(std::move(end)) {
  if (pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    return;  // the signals keep their default: the program ends as before, at once
  }
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!ended_) {
      ended_ = true;
      end_();
    }
  });
  HandleEndingSignals(WriteSignalByte);
}

EndOnSignals::~EndOnSignals() {
  if (!notifier_) {
    return;
  }
  HandleEndingSignals(SIG_DFL);
  notifier_.reset();
  for (int& end : signalPipe) {
    close(end);
    end = -1;
  }
}

}  // namespace tillview

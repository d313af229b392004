#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

namespace tillview {

// One panel per shop folder. The panel of a shop answers on a local socket named after the
// folder (a hash of its canonical path, in the user's runtime folder); a second start on the same
// shop asks it to come to the front and ends, instead of opening a second panel on top of the
// first that cannot have the register's port.
class OnePanelPerShop : public QObject {
 public:
  // The socket's path for `shop`.
  static QString SocketPathFor(const std::filesystem::path& shop);

  // Asks the panel that runs on `shop`, if any, to come to the front, passing on the desktop's
  // activation token of this start. True when a running panel answered.
  static bool RaiseRunningPanel(const std::filesystem::path& shop);

  // Answers on the shop's socket for as long as it lives: each knock runs `raise`. A socket left
  // behind by a panel that was killed is taken over.
  OnePanelPerShop(const std::filesystem::path& shop, std::function<void()> raise);

  // Whether the panel answers: false when the runtime folder cannot hold the socket.
  bool Answering() const { return server_.isListening(); }

 private:
  void Answer();

  std::function<void()> raise_;
  QLocalServer server_;
};

}  // namespace tillview

#include "gui/desktop/one_panel_per_shop.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <system_error>

namespace tillview {
namespace {

// How long a second start waits for the running panel: long enough for a busy desktop, short
// enough that a hung panel does not hold the new start for long.
constexpr int kAnswerMilliseconds = 2000;

constexpr char kRaise[] = "raise";
constexpr char kRaised[] = "raised\n";

// The desktop's activation token for this start: Wayland's, else the X11 startup id.
QByteArray ActivationToken() {
  const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
  return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}

}  // namespace

QString OnePanelPerShop::SocketPathFor(const std::filesystem::path& shop) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(shop, error);
  const std::string key = (error ? shop : canonical).string();
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return QDir(folder).filePath(QStringLiteral("tillview-") + QString::fromLatin1(hash.left(24)));
}

bool OnePanelPerShop::RaiseRunningPanel(const std::filesystem::path& shop) {
  QLocalSocket socket;
  socket.connectToServer(SocketPathFor(shop));
  if (!socket.waitForConnected(kAnswerMilliseconds)) {
    return false;
  }
  socket.write(QByteArray(kRaise) + ' ' + ActivationToken() + '\n');
  if (!socket.waitForBytesWritten(kAnswerMilliseconds)) {
    return false;
  }
  while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerMilliseconds)) {
  }
  return socket.readLine() == kRaised;
}

OnePanelPerShop::OnePanelPerShop(const std::filesystem::path& shop, std::function<void()> raise)
    : raise_(std::move(raise)) {
  const QString path = SocketPathFor(shop);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(path) && server_.serverError() == QAbstractSocket::AddressInUseError) {
    // Nobody answered on it a moment ago: a panel that was killed left it behind.
    QLocalServer::removeServer(path);
    server_.listen(path);
  }
  connect(&server_, &QLocalServer::newConnection, this, &OnePanelPerShop::Answer);
}

void OnePanelPerShop::Answer() {
  while (QLocalSocket* knock = server_.nextPendingConnection()) {
    connect(knock, &QLocalSocket::disconnected, knock, &QObject::deleteLater);
    connect(knock, &QLocalSocket::readyRead, this, [this, knock] {
      if (!knock->canReadLine()) {
        return;
      }
      const QList<QByteArray> words = knock->readLine().trimmed().split(' ');
      if (words.value(0) != kRaise) {
        knock->disconnectFromServer();
        return;
      }
      // Qt's Wayland plugin activates the window with the token it finds here.
      if (!words.value(1).isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", words.value(1));
      }
      raise_();
      knock->write(kRaised);
      knock->flush();
    });
  }
}

}  // namespace tillview

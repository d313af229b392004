// The least a mirror of the register can do, to hold Tillview against: it reads the register's
// pseudo-terminal when Qt's loop says it is readable, shows each item in a label, and commits each
// item to a SQLite file in a write-ahead log, as Tillview's journal does. Nothing else: no
// library, no engine, no panel. scripts/measure-performance runs it beside the real program.
//
//   minimal_mirror DEVICE DATABASE
#include <fcntl.h>
#include <sqlite3.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Items end with a carriage return; each is shown and committed as it is complete.
class MinimalMirror {
 public:
  MinimalMirror(int device, sqlite3* database) : device_(device), database_(database) {
    sqlite3_prepare_v2(database_, "INSERT INTO item (at, text) VALUES (?1, ?2)", -1, &insert_,
                       nullptr);
    label_.resize(400, 40);
    label_.show();
  }
  ~MinimalMirror() { sqlite3_finalize(insert_); }
  MinimalMirror(const MinimalMirror&) = delete;
  MinimalMirror& operator=(const MinimalMirror&) = delete;

  // Reads what has come; false once the register has gone.
  bool Read() {
    char chunk[4096];
    const ssize_t count = read(device_, chunk, sizeof chunk);
    if (count <= 0) {
      return count < 0 && errno == EAGAIN;
    }
    pending_.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end = pending_.find('\r'); end != std::string::npos;
         end = pending_.find('\r')) {
      Take(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    return true;
  }

 private:
  void Take(const std::string& item) {
    label_.setText(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    sqlite3_bind_int64(insert_, 1, at);
    sqlite3_bind_blob(insert_, 2, item.data(), static_cast<int>(item.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
  }

  int device_;
  sqlite3* database_;
  sqlite3_stmt* insert_ = nullptr;
  QLabel label_;
  std::string pending_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: minimal_mirror DEVICE DATABASE\n");
    return 2;
  }
  QApplication application(argc, argv);
  const int device = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios line{};
  if (device < 0 || tcgetattr(device, &line) != 0) {
    std::fprintf(stderr, "minimal_mirror: cannot open %s\n", argv[1]);
    return 1;
  }
  cfmakeraw(&line);
  tcsetattr(device, TCSANOW, &line);
  sqlite3* database = nullptr;
  if (sqlite3_open(argv[2], &database) != SQLITE_OK ||
      sqlite3_exec(database,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE IF NOT "
                   "EXISTS item (at INTEGER NOT NULL, text BLOB NOT NULL);",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "minimal_mirror: cannot make %s\n", argv[2]);
    return 1;
  }
  int code = 0;
  {
    MinimalMirror mirror(device, database);
    QSocketNotifier readable(device, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
      if (!mirror.Read()) {
        readable.setEnabled(false);
        QApplication::quit();
      }
    });
    code = QApplication::exec();
  }
  sqlite3_close(database);
  close(device);
  return code;
}

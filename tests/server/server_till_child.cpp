// A till of a shop with a journal server: Tillview's engine with the shop's journal on the real
// library, and the sender that forwards the journal to the server, as a process of its own. It
// takes what the register sends until a line "stop" comes on its standard input, then waits until
// the server has every row of its journal, says "forwarded N of N" on standard output, and ends.
// Each change of the sender's words comes on standard output too, as "server: WORDS".
//
//   server_till_child DEVICE SHOP_FOLDER CONNECTION TILL
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "headless_tillview.h"
#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "patience.h"
#include "server/server_sender.h"

namespace {

using namespace std::chrono_literals;

// Whether "stop" came on standard input (or the test has gone); once it came, for good.
bool StopTyped() {
  static bool typed = false;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (!typed && poll(&input, 1, 0) > 0) {
    char text[64];
    typed = read(STDIN_FILENO, text, sizeof text) >= 0;
  }
  return typed;
}

// One line on standard output, whole, from any thread.
void Say(const std::string& text) {
  const std::string line = text + "\n";
  if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    _exit(3);
  }
}

std::int64_t LastRowOf(const std::filesystem::path& file) {
  tillview::journal::JournalReader reader;
  std::string problem;
  return reader.Open(file, problem) ? reader.LastSequence() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: server_till_child DEVICE SHOP_FOLDER CONNECTION TILL\n");
    return 2;
  }
  tillview::harness::HeadlessTillview tillview(argv[1], {{}, argv[2], true});
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "server_till_child: cannot open %s\n", argv[1]);
    return 1;
  }
  std::string problem;
  const std::optional<tillview::server::ServerAddress> server =
      tillview::server::ParseServerAddress(argv[3], problem);
  if (!server) {
    std::fprintf(stderr, "server_till_child: %s\n", problem.c_str());
    return 2;
  }
  const std::filesystem::path journalFile =
      std::filesystem::path(argv[2]) / tillview::journal::kJournalFileName;
  tillview::server::ServerSender::Settings settings;
  settings.longestRetry = 1s;                       // the test's server is back within a second
  settings.silence = tillview::testing::kPatience;  // it always answers, however busy the machine
  tillview::server::ServerSender sender(
      *tillview.ShopJournal(), journalFile, *server, argv[4],
      [](const std::string& words) { Say("server: " + words); }, std::cerr, settings);
  Say("ready");
  // A line on standard input ends the passes; it also wakes an engine asleep on a quiet register.
  tillview.alsoWatch = [] { return STDIN_FILENO; };
  if (!tillview.RunUntil(StopTyped, 300s)) {
    std::fprintf(stderr, "server_till_child: no stop within five minutes\n");
  }
  const std::int64_t last = LastRowOf(journalFile);
  const auto giveUp = std::chrono::steady_clock::now() + tillview::testing::kPatience;
  while (sender.Forwarded() < last && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(100ms);
  }
  std::cout << "forwarded " << sender.Forwarded() << " of " << last << "; " << sender.Words()
            << "; " << tillview.ShopJournal()->Waiting() << " rows wait to be written" << std::endl;
  return sender.Forwarded() == last ? 0 : 1;
}

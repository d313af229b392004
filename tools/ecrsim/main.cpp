// ecrsim: the simulated register on a serial device or on a pseudo-terminal that it makes.
//
//   ecrsim --pty           makes a pseudo-terminal pair; the first line of standard output names
//                          the end for the PC: "ecrsim: register on /dev/pts/7"
//   ecrsim /dev/ttyUSB0    runs on a serial device (9600 baud, 8N1)
//   ecrsim --replay JOURNAL [--speed N] [--day DATE]
//                          plays back on a new pseudo-terminal what the register sent on one day
//                          of a Tillview journal, with its pauses (replay.h)
//
// Standard input takes one command a line (key, scan, error, quit, help); the end of input ends
// ecrsim. Standard output logs what the PC writes and what the register sends.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "commands.h"
#include "readable.h"
#include "register_line.h"
#include "replay.h"
#include "sim/register_model.h"

namespace ecrsim {
namespace {

class Simulator {
 public:
  explicit Simulator(RegisterLine& line) : line_(line) {}

  int Run() {
    for (;;) {
      const bool flooding = floodSent_ < flood_.count;
      const short lineEvents = flooding ? POLLIN | POLLOUT : POLLIN;
      pollfd watch[2] = {{STDIN_FILENO, POLLIN, 0}, {line_.Descriptor(), lineEvents, 0}};
      if (poll(watch, 2, -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        std::perror("ecrsim: poll");
        return 1;
      }
      if ((watch[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !TakeFromPc()) {
        std::fprintf(stderr, "ecrsim: %s hung up\n", line_.PcSide().c_str());
        return 1;
      }
      if (flooding && (watch[1].revents & POLLOUT) != 0) {
        SendFloodLine();
      }
      if (watch[0].revents != 0 && !TakeCommands()) {
        return 0;
      }
    }
  }

 private:
  // False when the line has gone.
  bool TakeFromPc() {
    char chunk[256];
    const ssize_t count = read(line_.Descriptor(), chunk, sizeof chunk);
    if (count <= 0) {
      return count < 0 && (errno == EAGAIN || errno == EINTR);
    }
    const std::string_view keys(chunk, static_cast<std::size_t>(count));
    std::printf("PC -> register: %s\n", Readable(keys).c_str());
    model_.TakeKeysFromPc(keys);
    SendWhatTheRegisterSays();
    return true;
  }

  void SendFloodLine() {
    char number[16];
    std::snprintf(number, sizeof number, " %07llu", static_cast<unsigned long long>(++floodSent_));
    Send("b" + flood_.text + number);
    if (floodSent_ == flood_.count) {
      std::printf("ecrsim: flood of %llu lines sent\n",
                  static_cast<unsigned long long>(flood_.count));
    }
  }

  // False at "quit" or at the end of input.
  bool TakeCommands() {
    char chunk[256];
    const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
      return count < 0 && errno == EINTR;
    }
    typed_.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end = typed_.find('\n'); end != std::string::npos; end = typed_.find('\n')) {
      const std::string line = typed_.substr(0, end);
      typed_.erase(0, end + 1);
      Flood flood;
      const CommandOutcome outcome = RunCommand(line, model_, flood);
      if (outcome == CommandOutcome::kQuit) {
        return false;
      }
      if (outcome == CommandOutcome::kFlood) {
        flood_ = std::move(flood);
        floodSent_ = 0;
      }
      if (outcome == CommandOutcome::kUnknown) {
        std::fprintf(stderr, "ecrsim: unknown command \"%s\"; the commands are:\n%s",
                     Readable(line).c_str(), CommandHelp());
      }
      SendWhatTheRegisterSays();
    }
    return true;
  }

  void SendWhatTheRegisterSays() {
    for (const std::string& item : model_.TakeOutput()) {
      Send(item);
    }
  }

  void Send(const std::string& item) {
    std::printf("register -> PC: %s\n", Readable(item).c_str());
    if (!line_.Send(item + "\r")) {
      std::fprintf(stderr, "ecrsim: the PC does not take what the register sends\n");
    }
  }

  RegisterLine& line_;
  // Numbered on from the last run of this user's simulated register.
  tillview::sim::RegisterModel model_{
      tillview::sim::ReceiptCounter(tillview::sim::UsersReceiptCounterFile())};
  std::string typed_;
  Flood flood_;
  std::uint64_t floodSent_ = 0;
};

int Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: ecrsim --pty | ecrsim DEVICE\n"
               "       ecrsim --replay JOURNAL [--speed N] [--day YYYY-MM-DD]\n"
               "Runs the simulated register on a new pseudo-terminal or on a serial device.\n"
               "Commands on standard input, one a line:\n%s"
               "--replay plays back on a new pseudo-terminal what the register sent on one day of\n"
               "a Tillview journal (its last day by default), with its pauses; --speed 10 plays\n"
               "it ten times faster.\n",
               CommandHelp());
  return to == stdout ? 0 : 2;
}

}  // namespace
}  // namespace ecrsim

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc >= 2 && std::string_view(argv[1]) == "--replay") {
    ecrsim::ReplayOptions options;
    std::string problem;
    if (!ecrsim::ParseReplayArguments(argc, argv, options, problem)) {
      std::fprintf(stderr, "ecrsim: %s\n", problem.c_str());
      return ecrsim::Usage(stderr);
    }
    return ecrsim::RunReplay(options);
  }
  if (argc != 2) {
    return ecrsim::Usage(stderr);
  }
  const std::string argument = argv[1];
  if (argument == "--help" || argument == "-h") {
    return ecrsim::Usage(stdout);
  }
  if (argument.starts_with("-") && argument != "--pty") {
    return ecrsim::Usage(stderr);
  }
  ecrsim::RegisterLine line = argument == "--pty" ? ecrsim::RegisterLine::PseudoTerminal()
                                                  : ecrsim::RegisterLine::Device(argument);
  if (!line.Problem().empty()) {
    std::fprintf(stderr, "ecrsim: %s\n", line.Problem().c_str());
    return 1;
  }
  std::printf("ecrsim: register on %s\n", line.PcSide().c_str());
  return ecrsim::Simulator(line).Run();
}

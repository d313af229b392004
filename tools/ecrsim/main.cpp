// ecrsim: the simulated register on a serial device or on a pseudo-terminal that it makes.
//
//   ecrsim --pty           makes a pseudo-terminal pair; the first line of standard output names
//                          the end for the PC: "ecrsim: register on /dev/pts/7"
//   ecrsim /dev/ttyUSB0    runs on a serial device (9600 baud, 8N1)
//
// Standard input takes one command a line (key, scan, error, quit, help); the end of input ends
// ecrsim. Standard output logs what the PC writes and what the register sends.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "readable.h"
#include "register_line.h"
#include "sim/register_model.h"

namespace ecrsim {
namespace {

class Simulator {
 public:
  explicit Simulator(RegisterLine& line) : line_(line) {}

  int Run() {
    for (;;) {
      pollfd watch[2] = {{STDIN_FILENO, POLLIN, 0}, {line_.Descriptor(), POLLIN, 0}};
      if (poll(watch, 2, -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        std::perror("ecrsim: poll");
        return 1;
      }
      if (watch[1].revents != 0 && !TakeFromPc()) {
        std::fprintf(stderr, "ecrsim: %s hung up\n", line_.PcSide().c_str());
        return 1;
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
      const CommandOutcome outcome = RunCommand(line, model_);
      if (outcome == CommandOutcome::kQuit) {
        return false;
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
      std::printf("register -> PC: %s\n", Readable(item).c_str());
      if (!line_.Send(item + "\r")) {
        std::fprintf(stderr, "ecrsim: the PC does not take what the register sends\n");
      }
    }
  }

  RegisterLine& line_;
  tillview::sim::RegisterModel model_;
  std::string typed_;
};

int Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: ecrsim --pty | ecrsim DEVICE\n"
               "Runs the simulated register on a new pseudo-terminal or on a serial device.\n"
               "Commands on standard input, one a line:\n%s",
               CommandHelp());
  return to == stdout ? 0 : 2;
}

}  // namespace
}  // namespace ecrsim

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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

// Tillview's engine with the shop's journal, on the real library, for a test that kills it: it
// takes what the register sends until it is killed, and after each print line the pass took (and
// the journal committed) it writes "taken " and the line's text on standard output.
//
//   journal_kill_child DEVICE SHOP_FOLDER
#include <unistd.h>

#include <cstdio>
#include <string>

#include "headless_tillview.h"

namespace {

void Say(const std::string& text) {
  const std::string line = text + "\n";
  if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    _exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: journal_kill_child DEVICE SHOP_FOLDER\n");
    return 2;
  }
  tillview::harness::HeadlessTillview tillview(argv[1], {{}, argv[2], true});
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "journal_kill_child: cannot open %s\n", argv[1]);
    return 1;
  }
  Say("ready");
  for (;;) {
    tillview.RunPass();
    if (tillview.State().LoopState == tillview::LoopState::PrintLine) {
      // The receipt window's line: two blanks, the text, one blank.
      const std::string& shown = tillview.NewestReceiptLine();
      Say("taken " + shown.substr(2, shown.size() - 3));
    }
  }
}

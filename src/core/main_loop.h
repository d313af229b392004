#pragma once

namespace tillview {

struct Engine;

// Resets the mirror and the panel to their start values and reads the data files.
void StartUp(Engine& engine);

// The first step of every pass: unless received text is left over, sends or drops what is
// queued and waits for the register; then classifies the text in hand and sets LoopState.
void ReceiveAndClassify(Engine& engine);

// One pass of the main loop: receive and classify, then the one handler LoopState selects.
void RunPass(Engine& engine);

// Repeats RunPass until the program ends.
[[noreturn]] void MainLoop(Engine& engine);

// The panel's activation: the first time, StartUp, OpenLink and MainLoop (never returns);
// every later time, nothing.
void ActivatePanel(Engine& engine);

}  // namespace tillview

#pragma once

namespace tillview {

struct Engine;

// Opens the link to the register on "COM" + PortNumber. When the library leaves a negative
// handle, shows "<port>Device Error !" and ends the program; otherwise leaves LoopState 2.
void OpenLink(Engine& engine);

// Writes KeyQueue to the register, echoing its leading digits on the display mirror and leaving
// CurKey, FingerKey, Amount and LoopState for the rest of the pass.
void SendKeys(Engine& engine);

// Waits for the register (pumping events, stepping the demo, counting down the finger) unless
// received text is left over, then classifies the text in hand and sets LoopState.
void ReceiveAndClassify(Engine& engine);

// The off key and closing the panel: closes the link and ends the process at once (through
// Host::EndProcess, which does not return).
void EndProgram(Engine& engine);

}  // namespace tillview

#pragma once

namespace tillview {

struct Engine;

// The transaction-state machine: one key token (or a key just sent) through the decision table.
void InterpretKey(Engine& engine);

// Puts DisplayText on the display and points the finger at the key just used.
void RefreshDisplay(Engine& engine);

// Takes the amount at the right end of the print line in RxText onto the display and into
// SaleTotal.
void ExtractLineAmount(Engine& engine);

// Scrolls a print line into the receipt window and acts on it by the transaction state.
void TakePrintLine(Engine& engine);

// Acts on a message from the register: "E" errors, quoted article codes, the rest dropped.
void TakeMessage(Engine& engine);

}  // namespace tillview

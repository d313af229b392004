#pragma once

#include <string_view>

namespace tillview {

struct Engine;

// What a pass does around its wait for the register, before and after it (the wait itself, with
// the event pump and the timed duties between two reads, is the core's; the read is the link's):

// A key token taken in the last pass starts a new number; an empty display shows "0" again.
void PrepareToReceive(Engine& engine);

// Before a wait: the queue goes to the register when something marked it to be sent now;
// otherwise the held tokens, and the queue unless keys struck on the PC are pending, are dropped.
void SendOrDropQueuedKeys(Engine& engine);

// The start-up's receipt: an empty window, no sale open, a total of 0.
void ClearReceipt(Engine& engine);

// The start-up's number entry: nothing typed, "0" on the display, no quantity, no minus entry,
// no operation under way.
void ClearNumberEntry(Engine& engine);

// Classifies the received text as nothing, digits, a key token, a print line or a message, sets
// LoopState and leaves the item's parts for the handler that the pass runs next.
void ClassifyReceived(Engine& engine);

// Writes the keys of KeyQueue that are to reach the register, echoing their leading digits on the
// display mirror and leaving CurKey, FingerKey, Amount and LoopState for the rest of the pass.
void SendKeys(Engine& engine);

// Looks up `code` (an article code as typed or scanned) in the article catalogue and queues the
// article's keys (sending the keys that wait first), or the code with PLU.
void LookupArticle(Engine& engine, std::string_view code);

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

// The article code in a message of a scanned code: all after its first character, the quote (the
// register may put digits before it, which then stay in the code); nothing for an empty message.
std::string_view ScannedCode(std::string_view message);

}  // namespace tillview

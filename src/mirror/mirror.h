#pragma once

#include <string>
#include <string_view>

#include "state/received_item.h"

namespace tillview {

struct Engine;

// What a pass does around its wait for the register, before and after it (the wait itself, with
// the event pump and the timed duties between two reads, is the core's; the read is the link's):

// A key token taken in the last pass starts a new number; an empty display shows "0" again.
void PrepareToReceive(Engine& engine);

// Before a wait: the queue goes to the register when something marked it to be sent now;
// otherwise the held tokens, and the queue unless keys struck on the PC are pending, are dropped.
// What the keys sent leave in hand, `item` takes; the classification after the wait replaces it.
void SendOrDropQueuedKeys(Engine& engine, ReceivedItem& item);

// The start-up's receipt: an empty window, no sale open, a total of 0.
void ClearReceipt(Engine& engine);

// The start-up's number entry: nothing typed, "0" on the display, no quantity, no minus entry,
// no operation under way.
void ClearNumberEntry(Engine& engine);

// Classifies `received` as nothing, digits, a key token, a print line or a message: the item in
// hand, its LoopState saying which handler the pass runs next. What follows a key token is left
// untaken for the next pass.
ReceivedItem ClassifyReceived(Engine& engine, std::string received);

// Writes the keys of KeyQueue that are to reach the register, echoing their leading digits on the
// display mirror; the item takes the key sent in hand: its CurKey, FingerKey and LoopState.
void SendKeys(Engine& engine, ReceivedItem& item);

// Looks up `code` (an article code as typed or scanned) in the article catalogue and queues the
// article's keys (sending the keys that wait first, which then are in hand), or the code with
// PLU. The item's token goes with the lookup.
void LookupArticle(Engine& engine, ReceivedItem& item, std::string_view code);

// The transaction-state machine: one key token (or a key just sent) through the decision table.
void InterpretKey(Engine& engine, ReceivedItem& item);

// Puts DisplayText on the display and points the finger at `fingerKey`.
void RefreshDisplay(Engine& engine, std::string_view fingerKey);

// Takes the amount at the right end of the print line `line` onto the display and into SaleTotal.
void ExtractLineAmount(Engine& engine, std::string_view line);

// Scrolls the print line in hand into the receipt window and acts on it by the transaction state.
void TakePrintLine(Engine& engine, ReceivedItem& item);

// Acts on the message in hand: "E" errors, quoted article codes, the rest dropped.
void TakeMessage(Engine& engine, ReceivedItem& item);

// The article code in a message of a scanned code: all after its first character, the quote (the
// register may put digits before it, which then stay in the code); nothing for an empty message.
std::string_view ScannedCode(std::string_view message);

}  // namespace tillview

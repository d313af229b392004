#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "articles/article_catalogue.h"
#include "link/link.h"
#include "panel/panel.h"
#include "state/finger_table.h"
#include "state/journal.h"
#include "state/mirror_state.h"
#include "state/number_entry.h"
#include "state/receipt_mirror.h"
#include "state/received_item.h"
#include "state/shop_settings.h"

namespace tillview {

// What the mirror works on: its own parts (the loop state, the receipt, the number entry and the
// finger tables), which nobody else reaches but through the mirror's calls (Mirror), and the parts
// of others it reads or acts through: the panel's controls it writes, the article catalogue, the
// link it writes the keys to, the shop's settings, whether the demonstration plays, the journal.
// Only the mirror's own files include it (the include check holds them to that).
struct MirrorParts {
  MirrorParts(Panel& panelData, ArticleCatalogue& articles, Link& registerLink,
              const ShopSettings& shopSettings, std::function<bool()> demonstration)
      : panel(panelData),
        catalogue(articles),
        link(registerLink),
        settings(shopSettings),
        demonstrationPlays(std::move(demonstration)) {}

  MirrorState state;
  ReceiptMirror receipt;
  NumberEntry entry;
  FingerTable fingerTable;

  Panel& panel;
  ArticleCatalogue& catalogue;
  Link& link;
  const ShopSettings& settings;
  std::function<bool()> demonstrationPlays;
  // The shop's journal, told every item that passes; none keeps nothing.
  Journal* journal = nullptr;
  // The register went away while a sale was open: its next print line says whether it kept it.
  bool saleWaitsForRegister = false;
};

// The mirror's steps, which the mirror's calls (Mirror) run on its parts.

// What a pass does around its wait for the register, before and after it (the wait itself, with
// the host's events and the timed duties between two looks, is the core's; the read is the link's):

// A key token taken in the last pass starts a new number; an empty display shows "0" again.
void PrepareToReceive(MirrorParts& parts);

// Before a wait: the queue goes to the register when something marked it to be sent now;
// otherwise the held tokens, and the queue unless keys struck on the PC are pending, are dropped.
// What the keys sent leave in hand, `item` takes; the classification after the wait replaces it.
void SendOrDropQueuedKeys(MirrorParts& parts, ReceivedItem& item);

// The start-up's receipt: an empty window, no sale open, a total of 0.
void ClearReceipt(MirrorParts& parts);

// The start-up's number entry: nothing typed, "0" on the display, no quantity, no minus entry,
// no operation under way.
void ClearNumberEntry(MirrorParts& parts);

// Classifies `received` as nothing, digits, a key token, a print line or a message: the item in
// hand, its LoopState saying which handler the pass runs next. What follows a key token is left
// untaken for the next pass.
ReceivedItem ClassifyReceived(MirrorParts& parts, std::string received);

// Another register was chosen while a sale was open on the panel, which will never see it end:
// the sale and the number entry are cleared, the panel says why (`why`), and the journal marks the
// receipt as broken off. With no sale open nothing happens; true when a sale was broken off.
bool BreakOffSale(MirrorParts& parts, CashierNotice::Kind why);

// The register went away: a sale open on the panel waits for it. A register plugged back in goes
// on with the sale it kept; one that begins a new receipt instead (switched off meanwhile, another
// plugged in) never ends it: its first print line breaks the sale off (the panel and the journal,
// as above, the number entry left to the new sale).
void NoteRegisterLost(MirrorParts& parts);
void SettleSaleOfTheRegisterBack(MirrorParts& parts, const ReceivedItem& line);

// Writes the keys of KeyQueue that are to reach the register, echoing their leading digits on the
// display mirror; the item takes the key sent in hand: its CurKey, FingerKey and LoopState.
void SendKeys(MirrorParts& parts, ReceivedItem& item);

// Where an article code to look up came from: typed on the register's keyboard, scanned on it,
// or typed on the PC, whose keys have reached the register already, PLU and all.
enum class CodeFrom { kRegister, kScan, kPcKeys };

// Looks up `code` (an article code as typed or scanned) in the article catalogue and queues the
// article's keys (sending the keys that wait first, which then are in hand). A code not in the
// table goes on to the register's own table with PLU, unless the PC's keys took it there already;
// either way the panel tells the cashier, and nothing of a typed code is left to run into the next
// number. The item's token goes with the lookup.
void LookupArticle(MirrorParts& parts, ReceivedItem& item, std::string_view code,
                   CodeFrom from = CodeFrom::kRegister);

// The transaction-state machine: one key token (or a key just sent) through the decision table.
void InterpretKey(MirrorParts& parts, ReceivedItem& item);

// Puts DisplayText on the display and points the finger at `fingerKey`.
void RefreshDisplay(MirrorParts& parts, std::string_view fingerKey);

// Takes the amount at the right end of the print line `line` onto the display and into SaleTotal.
void ExtractLineAmount(MirrorParts& parts, std::string_view line);

// Scrolls the print line in hand into the receipt window and acts on it by the transaction state.
void TakePrintLine(MirrorParts& parts, ReceivedItem& item);

// Acts on the message in hand: "E" errors, quoted article codes, the rest dropped.
void TakeMessage(MirrorParts& parts, ReceivedItem& item);

}  // namespace tillview

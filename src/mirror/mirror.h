#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mirror/mirror_parts.h"
#include "state/received_item.h"

namespace tillview {

// The mirror of the register: it follows the register's keys and print lines on the panel's
// display, symbol field, receipt window and finger, and tells the journal. It owns its loop state
// (what one pass leaves for the next, the key queue among it), the receipt, the number entry and
// the finger tables: nobody else writes them. The core reaches it through one call per received
// item (ClassifyReceived, then HandleReceived) and one per struck key (StrikeKeys); the named
// steps the register's behaviour is described by are its members too, for the tests to run one
// at a time.
class Mirror {
 public:
  Mirror(Panel& panel, ArticleCatalogue& catalogue, Link& link, const ShopSettings& settings,
         std::function<bool()> demonstrationPlays);
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  // The shop's journal, told every item that passes from now on; none keeps nothing.
  void UseJournal(Journal* journal) { parts_.journal = journal; }

  // The start-up: the display and the symbol field in their start colours, an empty receipt, the
  // finger tables built, the number entry cleared, no keys queued and no tokens held, "0" shown.
  void StartUp();

  // The link has just opened: the first pass starts a new number.
  void NoteLinkOpened();

  // Keys struck on the PC (the panel's keys, the demonstration's) that the register is to get:
  // the next read asks with the mode that ends its wait at once.
  void StrikeKeys(std::string_view keys);

  // Keys not yet written that the register will never get (it went away, or another port was
  // chosen): dropped.
  void DropQueuedKeys();

  // The start of a pass, before its wait: a key token taken in the last pass starts a new number
  // and an empty display shows "0" again; then text left untaken by the last read is classified
  // (true, the item in `item`), or else the queue goes to the register when something marked it
  // to be sent now, and the pass waits (false).
  bool BeginPass(ReceivedItem& item);

  // Whether keys struck on the PC wait to be written: a read then ends its wait at once.
  bool KeysPending() const { return parts_.state.KeyQueue.KeysPending(); }

  // Another register was chosen while a sale was open on the panel, which will never see it
  // end: the sale is cleared, the panel says why (`why`), and the journal marks the receipt as
  // broken off. Nothing happens with no sale open; true when a sale was broken off.
  bool BreakOffSale(CashierNotice::Kind why);
  // The register went away: a sale open waits for it, and is broken off if the register comes
  // back with a new receipt instead.
  void NoteRegisterLost();

  // The received item: classified, then handled by the one step its LoopState selects (SendKeys
  // first when the wait brought nothing). The LoopState the item ends in is the one the next pass
  // starts from.
  ReceivedItem ClassifyReceived(std::string received);
  void HandleReceived(ReceivedItem& item);

  // The finger hides once the register has been quiet long enough.
  void HideFinger();
  bool FingerShown() const { return parts_.panel.Dito.Visible; }

  // The named steps (see mirror_parts.h).
  void PrepareToReceive();
  void SendOrDropQueuedKeys(ReceivedItem& item);
  void SendKeys(ReceivedItem& item);
  void LookupArticle(ReceivedItem& item, std::string_view code,
                     CodeFrom from = CodeFrom::kRegister);
  void InterpretKey(ReceivedItem& item);
  void RefreshDisplay(std::string_view fingerKey);
  void ExtractLineAmount(std::string_view line);
  void TakePrintLine(ReceivedItem& item);
  void TakeMessage(ReceivedItem& item);
  void ClearReceipt();
  void ClearNumberEntry();
  void PointFinger(std::string_view fingerKey);

  const MirrorState& State() const { return parts_.state; }
  const ReceiptMirror& Receipt() const { return parts_.receipt; }
  const NumberEntry& Entry() const { return parts_.entry; }
  const FingerTable& Fingers() const { return parts_.fingerTable; }

 private:
  // The tests' own way to a state part way through a sale (tests/support).
  friend class MirrorForTest;

  MirrorParts parts_;
};

// The article code in a message of a scanned code: all after its first character, the quote (the
// register may put digits before it, which then stay in the code); nothing for an empty message.
std::string_view ScannedCode(std::string_view message);

}  // namespace tillview

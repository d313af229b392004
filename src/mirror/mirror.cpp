/*
 * Mirror holds one MirrorParts and hands each named step to the free function of the same name,
 * which takes those parts. In a pass, BeginPass runs first. When it returns false, the caller
 * waits and reads, then calls ClassifyReceived and HandleReceived. Both note the item's LoopState
 * in the state. PrepareToReceive reads that state at the next pass to decide whether a new number
 * starts.
 */
#include "mirror/mirror.h"

#include <utility>

#include "mirror/finger.h"
#include "panel/symbol_field.h"

namespace tillview {

Mirror::Mirror(Panel& panel, ArticleCatalogue& catalogue, Link& link, const ShopSettings& settings,
               std::function<bool()> demonstrationPlays)
    : parts_(panel, catalogue, link, settings, std::move(demonstrationPlays)) {}

void Mirror::StartUp() {
  Panel& panel = parts_.panel;
  panel.Display.BackColor = kLightGrey;
  panel.Display.ForeColor = kBlack;
  panel.Simbolo.BackColor = kLightGrey;
  panel.Simbolo.ForeColor = kBlack;
  ClearReceipt();
  // The finger table is built here, before any step can call PointFinger, which reads it.
  BuildFingerTable(parts_.fingerTable);
  ClearNumberEntry();
  parts_.state.KeyQueue.Clear();
  parts_.state.DropHeldTokens();
  HideSymbol(panel);
  panel.Display.Caption = "0";
}

void Mirror::NoteLinkOpened() {
  // KeyInHand makes the next PrepareToReceive start a new number.
  parts_.state.NoteLoopState(LoopState::KeyInHand);
}

void Mirror::StrikeKeys(std::string_view keys) {
  parts_.state.KeyQueue.Queue(keys);
}

void Mirror::DropQueuedKeys() {
  parts_.state.KeyQueue.Clear();
}

bool Mirror::BeginPass(ReceivedItem& item) {
  PrepareToReceive();
  if (!parts_.state.UntakenText().empty()) {
    // Untaken text is classified at once, without a wait. It goes through the member so that its
    // LoopState is noted.
    item = ClassifyReceived(parts_.state.TakeUntaken());
    return true;
  }
  // What the keys sent leave in hand, the classification after the wait replaces.
  ReceivedItem sent;
  // A scratch item, so the caller's item stays as it was when false is returned.
  SendOrDropQueuedKeys(sent);
  return false;
}

bool Mirror::BreakOffSale(CashierNotice::Kind why) {
  // The `::tillview::` qualifier names the free function. Unqualified, the name would find this
  // member and call it again.
  return ::tillview::BreakOffSale(parts_, why);
}

void Mirror::NoteRegisterLost() {
  ::tillview::NoteRegisterLost(parts_);
}

ReceivedItem Mirror::ClassifyReceived(std::string received) {
  ReceivedItem item = ::tillview::ClassifyReceived(parts_, std::move(received));
  // The state the item is in so far is the one the next pass starts from.
  parts_.state.NoteLoopState(item.LoopState);
  return item;
}

void Mirror::HandleReceived(ReceivedItem& item) {
  if (item.LoopState == LoopState::NothingReceived) {
    SendKeys(item);
  }
  // Each test reads LoopState as the step before left it.
  switch (item.LoopState) {
    case LoopState::NothingReceived:
      break;
    case LoopState::Digits:
      RefreshDisplay(item.FingerKey);
      break;
    case LoopState::KeyInHand:
      InterpretKey(item);
      break;
    case LoopState::PrintLine:
      TakePrintLine(item);
      break;
    case LoopState::Message:
      TakeMessage(item);
      break;
  }
  // This overwrites the LoopState noted at classification with the one the handler left.
  parts_.state.NoteLoopState(item.LoopState);
}

void Mirror::HideFinger() {
  parts_.panel.Dito.Visible = false;
}

void Mirror::PrepareToReceive() {
  ::tillview::PrepareToReceive(parts_);
}
void Mirror::SendOrDropQueuedKeys(ReceivedItem& item) {
  ::tillview::SendOrDropQueuedKeys(parts_, item);
}
void Mirror::SendKeys(ReceivedItem& item) {
  ::tillview::SendKeys(parts_, item);
}
void Mirror::LookupArticle(ReceivedItem& item, std::string_view code, CodeFrom from) {
  ::tillview::LookupArticle(parts_, item, code, from);
}
void Mirror::InterpretKey(ReceivedItem& item) {
  ::tillview::InterpretKey(parts_, item);
}
void Mirror::RefreshDisplay(std::string_view fingerKey) {
  ::tillview::RefreshDisplay(parts_, fingerKey);
}
void Mirror::ExtractLineAmount(std::string_view line) {
  ::tillview::ExtractLineAmount(parts_, line);
}
void Mirror::TakePrintLine(ReceivedItem& item) {
  ::tillview::TakePrintLine(parts_, item);
}
void Mirror::TakeMessage(ReceivedItem& item) {
  ::tillview::TakeMessage(parts_, item);
}
void Mirror::ClearReceipt() {
  ::tillview::ClearReceipt(parts_);
}
void Mirror::ClearNumberEntry() {
  ::tillview::ClearNumberEntry(parts_);
}
void Mirror::PointFinger(std::string_view fingerKey) {
  ::tillview::PointFinger(parts_, fingerKey);
}

}  // namespace tillview

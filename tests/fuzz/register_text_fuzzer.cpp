// Arbitrary register text through the whole pass: classification, key interpreter, receipt,
// messages and the article lookup, from every transaction state.
//
// Input: five bytes that choose the state the mirror starts from, then one line per step of the
// register (split at line feeds, which the register never sends inside an item):
//   r<text>    the register sends the text (in reads of at most 100 characters)
//   l<n><text> the register sends the text and reports the length n (a signed byte), true or not
//   k<keys>    nothing arrives, and the keys are clicked on the panel meanwhile
//   n<count>   `count` reads report nothing ready (the finger hides after 1500)
//   e          a wait ends with nothing received
//   (empty)    likewise
// A line that begins with any other character is register text as it stands.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/main_loop.h"
#include "fuzz_support.h"
#include "link/link.h"
#include "mirror/receipt_writer.h"
#include "mirror_for_test.h"
#include "number_entry_for_test.h"
#include "readers/number_text.h"

namespace tillview::fuzz {
namespace {

constexpr std::size_t kPreambleBytes = 5;
// Reads that report nothing ready, over the whole input: enough to hide the finger once.
constexpr std::size_t kMostQuietReads = 1600;

struct ShopArticle {
  const char* code;
  const char* text;
  std::int32_t price;
  std::int16_t department;
};

// A small shop with the cases the lookup tells apart: department keys, a department sent as a
// PLU, a code of full width, extreme prices, articles that cannot be keyed, a repeated code.
constexpr ShopArticle kShop[] = {
    {"2001", "LATTE", 1500, 2},
    {"2002", "PANE INTEGR", 800, 12},
    {"2003", "UOVA", 320, 8},
    {"12345678901234", "LUNGO", std::numeric_limits<std::int32_t>::max(), 1},
    {"2005", "VIRGOLA, E", -500, 3},
    {"2006", "SENZA REP", 100, 0},
    {"2007", "DI\"ECI", 100, 1},
    {"2001", "DOPPIO", 1, 1},
    {"3000", "MINIMO", std::numeric_limits<std::int32_t>::min(), 32767},
};

const ArticleTable& Shop() {
  static const ArticleTable table = [] {
    ArticleTable shop;
    std::size_t index = 0;
    for (const ShopArticle& article : kShop) {
      ++index;
      shop.ArtCode[index].Assign(article.code);
      shop.ArtText[index].Assign(article.text);
      shop.ArtPrice[index] = article.price;
      shop.ArtDept[index] = article.department;
    }
    shop.ArtCount = static_cast<std::int16_t>(index);
    return shop;
  }();
  return table;
}

constexpr std::array<const char*, 4> kSubtotalLabels = {"SUBTOT", "", "TOT", "SUBTOTALE LUNGO"};
constexpr std::array<std::int32_t, 8> kTotals = {0,
                                                 1500,
                                                 -250,
                                                 1,
                                                 -1,
                                                 std::numeric_limits<std::int32_t>::max(),
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 999999999};
constexpr std::array<const char*, 4> kHeldTokens = {"", "5.", "3*", "10%"};
constexpr std::array<const char*, 4> kTypedDigits = {"", "2001", "123456789", "12345678901"};

bool Bit(std::uint8_t byte, int bit) {
  return ((byte >> bit) & 1U) != 0;
}

// Any state a pass may end in: the mirror mid-sale, mid-payment, after a subtotal, with digits
// typed, tokens held, keys waiting, an article to repeat.
void SetStartingState(Engine& engine, const std::array<std::uint8_t, kPreambleBytes>& preamble) {
  MirrorState& state = MirrorForTest::State(engine.mirror);
  NumberEntry& entry = MirrorForTest::Entry(engine.mirror);
  NumberEntryForTest::SetTxState(entry, static_cast<TxState>(preamble[0] % 7));
  state.NoteLoopState(static_cast<LoopState>(1 + (preamble[0] / 7) % 4));

  const std::uint8_t flags = preamble[1];
  ReceiptWriter::SetSaleOpenForTest(MirrorForTest::Receipt(engine.mirror), Bit(flags, 0));
  NumberEntryForTest::SetMinusFlag(entry, Bit(flags, 2));
  NumberEntryForTest::SetNewEntry(entry, Bit(flags, 3));
  NumberEntryForTest::SetPrevNotPercent(entry, Bit(flags, 4));
  NumberEntryForTest::SetClearOnDigit(entry, Bit(flags, 5));
  if (Bit(flags, 7)) {
    state.KeyQueue.QueueToSendNow("");
  } else if (Bit(flags, 6)) {
    state.KeyQueue.Queue("");
  }

  ReceiptWriter::SetHeaderLinesForTest(
      MirrorForTest::Receipt(engine.mirror),
      static_cast<std::int16_t>(
          MirrorForTest::Receipt(engine.mirror).SaleOpen() ? 3 : preamble[2] % 3));
  engine.catalogue.NoteRungUp(
      static_cast<std::int16_t>(1 + (preamble[2] / 3) % engine.catalogue.Articles().ArtCount),
      Bit(flags, 1));

  NumberEntryForTest::SetQtyInt(entry, preamble[3] & 3U);
  NumberEntryForTest::SetQtyFrac(entry, (preamble[3] >> 2) & 3U);
  NumberEntryForTest::SetQtyFracDigits(entry,
                                       entry.QtyFrac() > 0 ? std::to_string(entry.QtyFrac()) : "");
  engine.settings.SubtotalLabel = kSubtotalLabels[(preamble[3] >> 4) & 3U];
  NumberEntryForTest::SetTypedDigits(entry, kTypedDigits[(preamble[3] >> 6) & 3U]);
  NumberEntryForTest::SetAmount(
      entry, entry.TypedDigits().size() >= 10 ? 1000000000 : WholeNumberValue(entry.TypedDigits()));

  ReceiptWriter::SetSaleTotal(MirrorForTest::Receipt(engine.mirror), kTotals[preamble[4] & 7U]);
  NumberEntryForTest::SetLastTender(entry, kTotals[(preamble[4] >> 3) & 7U]);
  state.HoldToken(kHeldTokens[(preamble[4] >> 6) & 3U]);
}

// Returns the most passes the reads can take: one per wait and one per character received.
std::size_t DeliverInPieces(FuzzLink& link, std::string_view text) {
  std::size_t passes = 0;
  do {
    const std::string_view piece = text.substr(0, kBufferSize);
    link.Deliver(std::string(piece));
    passes += 1 + piece.size();
    text.remove_prefix(piece.size());
  } while (!text.empty());
  return passes;
}

std::size_t LeadingCount(std::string_view text) {
  std::size_t count = 0;
  for (const char character : text) {
    if (character < '0' || character > '9' || count > kMostQuietReads) {
      break;
    }
    count = count * 10 + static_cast<std::size_t>(character - '0');
  }
  return text.empty() ? 1 : count;
}

// Scripts the register's steps and returns how many passes they take at most: every pass uses up
// a wait or a character received, or ends at once because keys wait, which it then sends.
std::size_t ScriptRegister(FuzzLink& link, std::string_view input) {
  std::size_t passes = 1;
  std::size_t quietReads = 0;
  for (const std::string_view line : SplitLines(input)) {
    const std::string_view rest = line.empty() ? line : line.substr(1);
    switch (line.empty() ? 'e' : line.front()) {
      case 'r':
        passes += DeliverInPieces(link, rest);
        break;
      case 'l': {
        const auto length = static_cast<std::int8_t>(rest.empty() ? 0 : rest.front());
        link.DeliverWithLength(std::string(rest.substr(rest.empty() ? 0 : 1)), length);
        // The text in the buffer counts, whatever the register put there.
        passes += 1 + kBufferSize;
        break;
      }
      case 'k':
        link.Click(std::string(rest));
        passes += 2;
        break;
      case 'n': {
        const std::size_t count = std::min(LeadingCount(rest), kMostQuietReads - quietReads);
        quietReads += count;
        link.NothingReady(static_cast<int>(count));
        break;
      }
      case 'e':
        link.Deliver("");
        passes += 2;
        break;
      default:
        passes += DeliverInPieces(link, line);
        break;
    }
  }
  return passes;
}

}  // namespace

int RegisterTextOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, kPreambleBytes> preamble{};
  const std::size_t preambleSize = std::min(size, kPreambleBytes);
  std::copy_n(data, preambleSize, preamble.begin());
  const std::string_view script(reinterpret_cast<const char*>(data) + preambleSize,
                                size - preambleSize);

  FuzzHost host;
  FuzzLink link(host);
  Engine engine(link, host, "/nonexistent-tillview-fuzz-folder");
  host.engine = &engine;
  StartUp(engine);
  engine.catalogue.TakeTable(Shop());
  OpenLink(engine);
  SetStartingState(engine, preamble);
  // More passes than the register's steps can take means a loop that would never end.
  const std::size_t mostPasses = 2 * ScriptRegister(link, script);
  std::size_t passes = 0;
  while (!link.ScriptUsedUp() || !MirrorForTest::State(engine.mirror).UntakenText().empty()) {
    Require(++passes <= mostPasses, "the passes use up what the register sent");
    const ReceivedItem item = RunPass(engine);
    CheckAfterPass(engine, item.LoopState == LoopState::PrintLine);
  }
  // One more wait that brings nothing: whatever was marked to be sent goes out.
  RunPass(engine);
  CheckAfterPass(engine, false);
  return 0;
}

}  // namespace tillview::fuzz

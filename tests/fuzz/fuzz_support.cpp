/*
 * Holds the support shared by the fuzz targets. Fail and Require report a broken invariant, by
 * aborting or, once ThrowOnFailure has run, by throwing BrokenInvariant. FuzzLink checks each
 * open, close, read and write the engine makes against the library's contract before handing it to
 * the scripted register, and moves the host's clock on at every read. A click scripted on the link
 * is only stored; FuzzHost strikes it on the panel at its next event pump. ScratchFolder and
 * WriteFile supply the data files, and CheckAfterPass and CheckArticleTable assert what must hold
 * after each pass or load.
 */
#include "fuzz_support.h"
#include "mirror_for_test.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "articles/article_code.h"
#include "core/panel_events.h"
#include "panel/key_layout.h"
#include "panel/panel_layout.h"
#include "panel/symbol_field.h"
#include "regilink.h"

namespace tillview::fuzz {
namespace {

// Open rejects any other speed.
constexpr std::int32_t kRegisterSpeed = 9600;
// Each read's clock step wraps here: 86399.5 plus a step of 0.5 gives 0.0, just past midnight.
constexpr double kSecondsPerDay = 86400.0;

// Process-wide, set by ThrowOnFailure and never cleared, so once the replay test sets it, every
// later failure throws.
bool throwOnFailure = false;

// The panel's symbol field shows a blank, a department of four characters, or one of the
// register's marks for total, subtotal and change.
bool IsSymbolCaption(const std::string& caption) {
  // Any caption of exactly four characters passes as a department; the three marks must match
  // exactly.
  return caption == " " || caption.size() == 4 || caption == kTotalSymbol ||
         caption == kSubtotalSymbol || caption == kChangeSymbol;
}

// The finger stands where the panel first puts it, on a key, or at the panel's corner for a
// character that is no key.
bool IsFingerPosition(const FingerTable& table, const ImageData& finger) {
  // The first position is the top-left corner of kDitoArea; (0, 0) is the corner used for a
  // character that is no key.
  if ((finger.Left == kDitoArea.Left && finger.Top == kDitoArea.Top) ||
      (finger.Left == 0 && finger.Top == 0)) {
    return true;
  }
  return std::any_of(kKeyLabels.begin(), kKeyLabels.end(), [&](const KeyLabel& key) {
    // Cast to unsigned char so that a key character above 127 indexes the finger table from 128 up
    // rather than below zero.
    const auto code = static_cast<unsigned char>(key.FingerKey);
    return table.KeyX()[code] == finger.Left && table.KeyY()[code] == finger.Top;
  });
}

bool IsReceiptLine(const std::string& line) {
  // "  X " passes; " X " or "  X" fails. An empty line passes, as a blank row of the window.
  return line.empty() || (line.size() >= 3 && line.compare(0, 2, "  ") == 0 && line.back() == ' ');
}

void CheckReceiptWindow(const Engine& engine) {
  std::string window;
  // Each line is preceded by a line feed, so the window of twelve lines holds twelve line feeds
  // and no trailing one.
  for (const std::string& line : MirrorForTest::Receipt(engine.mirror).ReceiptLines()) {
    Require(IsReceiptLine(line), "a receipt line is two blanks, the print text and a blank");
    window += '\n';
    window += line;
  }
  const std::string& caption = engine.panel.Scontrino.Caption;
  Require(caption == window, "the receipt window shows the twelve lines, each after a line feed");
  Require(std::count(caption.begin(), caption.end(), '\n') == 12,
          "the receipt window holds exactly twelve line feeds");
  const std::string& trace = engine.panel.Label1.Caption;
  Require(std::count(trace.begin(), trace.end(), '\n') == 1, "the trace label holds two rows");
}

}  // namespace

// Aborting makes libFuzzer save the input as a crash; throwing lets the replay test name the input
// and go on.
void Fail(const std::string& what) {
  if (throwOnFailure) {
    throw BrokenInvariant{what};
  }
  std::fprintf(stderr, "tillview fuzz: broken invariant: %s\n", what.c_str());
  std::abort();
}

void Require(bool condition, const char* what) {
  if (!condition) {
    Fail(what);
  }
}

void ThrowOnFailure() {
  throwOnFailure = true;
}

void FuzzHost::PumpEvents() {
  // A click is struck only when the target has set host.engine, and once: the flag is cleared
  // after the strike.
  if (clickDue && engine != nullptr) {
    StrikePanelKey(*engine, clickKeys);
    clickDue = false;
  }
}

void FuzzHost::ShowMessage(std::string_view /*caption*/, std::string_view /*text*/) {
  Fail("a message box was shown");
}

void FuzzHost::EndProcess() {
  Fail("the program was ended");
}

FuzzLink::FuzzLink(FuzzHost& host) : host_(host) {
  keysEndTheWait = true;
  // The click is stored rather than struck here, so the keys reach the panel during the host's
  // event pump.
  onClick = [this](const std::string& keys) {
    host_.clickKeys = keys;
    host_.clickDue = true;
  };
}

std::int32_t FuzzLink::Open(char* port, std::int32_t* handle, std::int32_t speed) {
  Require(port != nullptr && handle != nullptr, "EcrOpen gets a port buffer and a handle");
  Require(speed == kRegisterSpeed, "the link is opened at 9600 baud");
  // The whole buffer is copied, padding and NUL included, so CheckPortName compares all
  // kBufferSize characters.
  lastPort.assign(port, kBufferSize);
  return ScriptedLink::Open(port, handle, speed);
}

std::int32_t FuzzLink::Close(std::int32_t handle) {
  Require(handle == 0, "EcrClose is called with 0");
  return ScriptedLink::Close(handle);
}

std::int32_t FuzzLink::Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                            char* buffer) {
  Require(mode != nullptr && handle != nullptr && length != nullptr && buffer != nullptr,
          "EcrRead gets all four arguments");
  Require(*mode == REGILINK_MODE_WAIT || *mode == REGILINK_MODE_KEYS_WAITING,
          "reads ask with mode 160 or 176");
  Require(*length == static_cast<std::int32_t>(kBufferSize), "reads offer the whole buffer");
  Require(*handle == handleToGive, "reads use the handle of the open link");
  ++reads;
  // The clock moves before the scripted read is answered, so the engine sees the time after the
  // wait.
  host_.now = std::fmod(host_.now + secondsPerRead, kSecondsPerDay);
  return ScriptedLink::Read(mode, handle, length, buffer);
}

std::int32_t FuzzLink::Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                             char* buffer) {
  Require(status != nullptr && handle != nullptr && buffer != nullptr,
          "EcrWrite gets all four arguments");
  Require(*status == 0, "the write status is 0 before each write");
  Require(*handle == handleToGive, "writes use the handle of the open link");
  Require(length >= 0 && length <= static_cast<std::int32_t>(kBufferSize),
          "the library never gets a write of more than one buffer");
  // The library may look at the whole buffer: all 100 characters must be the program's own.
  std::array<char, kBufferSize> copy{};
  // Copying all kBufferSize bytes, whatever the length, is itself a check that the whole buffer is
  // readable.
  std::memcpy(copy.data(), buffer, kBufferSize);
  const auto keyCount = static_cast<std::size_t>(length);
  // With length 3, characters 3 to 99 must be blanks; the range check above keeps begin plus
  // keyCount inside the copy.
  Require(std::all_of(copy.begin() + static_cast<std::ptrdiff_t>(keyCount), copy.end(),
                      [](char character) { return character == ' '; }),
          "the key text is padded with blanks to the buffer's end");
  keysWritten += keyCount;
  return ScriptedLink::Write(status, handle, length, buffer);
}

const std::filesystem::path& ScratchFolder() {
  struct Folder {
    Folder() {
      // Memory is quicker than a disk for files rewritten at every input.
      const char* temporary = std::getenv("TMPDIR");
      // TMPDIR wins when set and not empty; otherwise /dev/shm if writable, else /tmp.
      std::string root = "/tmp";
      if (temporary != nullptr && *temporary != '\0') {
        root = temporary;
      } else if (access("/dev/shm", W_OK) == 0) {
        root = "/dev/shm";
      }
      std::string pattern = root + "/tillview-fuzz-XXXXXX";
      // mkdtemp replaces the six X's in place, so pattern then names the folder it made.
      if (mkdtemp(pattern.data()) == nullptr) {
        Fail("cannot make a scratch folder");
      }
      path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  // Made on first call and removed with everything in it when static objects are destroyed at
  // process end.
  static const Folder folder;
  return folder.path;
}

void WriteFile(const std::filesystem::path& path, std::string_view content) {
  // A new file each time: ext4 writes a file truncated and rewritten out to disk on close.
  std::error_code ignored;
  // A missing file is no error here: the remove's error is ignored.
  std::filesystem::remove(path, ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  Require(file.good(), "a scratch file can be written");
}

// "a\nb" gives {"a", "b"}, "a\n" gives {"a", ""} and "" gives {""}, so there is always at least
// one piece.
std::vector<std::string_view> SplitLines(std::string_view input) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = input.find('\n');
    lines.push_back(input.substr(0, end));
    if (end == std::string_view::npos) {
      return lines;
    }
    input.remove_prefix(end + 1);
  }
}

void CheckAfterPass(const Engine& engine, bool printLineTaken) {
  const MirrorState& state = MirrorForTest::State(engine.mirror);
  const TxState txState = MirrorForTest::Entry(engine.mirror).TxState();
  // The state must lie between NoOperation and SubtotalAdjustment by StateNumber.
  Require(StateNumber(txState) >= StateNumber(TxState::NoOperation) &&
              StateNumber(txState) <= StateNumber(TxState::SubtotalAdjustment),
          "TxState is one of the register's seven states");
  // A pass that received nothing goes on with SendKeys, which leaves Digits or KeyInHand.
  const LoopState loop = state.LastLoopState();
  Require(loop == LoopState::Digits || loop == LoopState::KeyInHand ||
              loop == LoopState::PrintLine || loop == LoopState::Message,
          "a pass ends with something in hand");
  // Only key tokens leave received text for later passes; the article lookup of a token may
  // send what was queued before it, which leaves 1 when that was digits alone.
  Require(loop == LoopState::Digits || loop == LoopState::KeyInHand || state.UntakenText().empty(),
          "only key tokens leave received text for later passes");
  Require(!state.KeyQueue.SendNow() || state.KeyQueue.KeysPending(),
          "keys to be sent now are pending keys");
  const ReceiptMirror& receipt = MirrorForTest::Receipt(engine.mirror);
  Require(receipt.HeaderLines() >= 0 && receipt.HeaderLines() <= 3, "HeaderLines counts 0 to 3");
  // Equality both ways: an open sale with fewer than three header lines fails, as do three lines
  // without a sale.
  Require(receipt.SaleOpen() == (receipt.HeaderLines() == 3),
          "three header lines and only they open a sale");
  Require(receipt.PrevLineHead().size() <= engine.settings.SubtotalLabel.size(),
          "the head of a line is no longer than the subtotal label");
  const ArticleCatalogue& catalogue = engine.catalogue;
  // LastArticle is only checked while LastWasArticle holds; it must then index a loaded entry, 1
  // to ArtCount.
  Require(!catalogue.LastWasArticle() || (catalogue.LastArticle() >= 1 &&
                                          catalogue.LastArticle() <= catalogue.Articles().ArtCount),
          "a repeatable article is a loaded one");
  Require(IsSymbolCaption(engine.panel.Simbolo.Caption), "the symbol field shows a known mark");
  Require(IsFingerPosition(engine.mirror.Fingers(), engine.panel.Dito),
          "the finger stands on a key's position");
  if (printLineTaken) {
    CheckReceiptWindow(engine);
  }
}

void CheckArticleTable(const ArticleTable& table) {
  Require(table.ArtCount >= 0 && static_cast<std::size_t>(table.ArtCount) <= kMaxArticles,
          "ArtCount lies within 0 to 1000");
  const auto inUse = static_cast<std::size_t>(table.ArtCount);
  const FixedText<14> noCode;
  const FixedText<11> noText;
  // The loop runs through kMaxArticles inclusive, so index 0 and every entry past ArtCount must
  // equal a default entry.
  for (std::size_t index = 0; index <= kMaxArticles; ++index) {
    if (index >= 1 && index <= inUse) {
      const char first = table.ArtCode[index].View().front();
      Require(first >= '1' && first <= '9', "an article code begins with a digit 1 to 9");
      // A stored code must be unchanged when passed through ArticleCode again, so it has exactly
      // the form the register keys.
      Require(ArticleCode(table.ArtCode[index].View()) == table.ArtCode[index].View(),
              "a stored code is a code as the register keys it");
    } else {
      Require(table.ArtCode[index] == noCode && table.ArtText[index] == noText &&
                  table.ArtPrice[index] == 0 && table.ArtDept[index] == 0,
              "an entry not in use stays zero");
    }
  }
}

}  // namespace tillview::fuzz

// Arbitrary contents of "art", "porta" and "subtot" through the start-up's reading of the data
// files, then the port name handed to the library and the lookup of the articles read.
//
// Input: the three files' contents one after the other, separated by the byte 0x1F. A file whose
// part is missing (fewer separators) does not exist; an empty part is an empty file.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "articles/article_code.h"
#include "articles/articles.h"
#include "core/engine.h"
#include "core/main_loop.h"
#include "fuzz_support.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "mirror_for_test.h"
#include "readers/field_reader.h"

namespace tillview::fuzz {
namespace {

constexpr char kFileSeparator = '\x1f';
// Lookups per input: the first and the last few articles, so that a full table stays quick.
constexpr std::size_t kLookupsAtEachEnd = 8;

struct DataFiles {
  std::optional<std::string_view> art;
  std::optional<std::string_view> porta;
  std::optional<std::string_view> subtot;
};

DataFiles SplitFiles(std::string_view input) {
  DataFiles files;
  std::optional<std::string_view>* parts[] = {&files.art, &files.porta, &files.subtot};
  for (std::optional<std::string_view>* part : parts) {
    const std::size_t end = input.find(kFileSeparator);
    *part = input.substr(0, end);
    if (end == std::string_view::npos) {
      break;
    }
    input.remove_prefix(end + 1);
  }
  return files;
}

void PutFile(const std::filesystem::path& path, const std::optional<std::string_view>& content) {
  if (content) {
    WriteFile(path, *content);
  } else {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
}

const std::filesystem::path& ShopFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = ScratchFolder() / "data-files";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void CheckSetting(const std::string& setting, bool fileExists, const char* defaultValue) {
  Require(TrimBlanks(setting) == setting, "a setting has no blanks at its ends");
  Require(fileExists || setting == defaultValue, "a missing file leaves the default");
}

// The library gets "COM", the port setting and a NUL, in a buffer of 100 padded with blanks: the
// setting is never anything but text after "COM".
void CheckPortName(const Engine& engine, const FuzzLink& link) {
  std::string expected = "COM" + engine.settings.PortNumber + '\0';
  expected.resize(kBufferSize, ' ');
  Require(link.lastPort == expected, "the port name is COM, the setting and a NUL");
}

bool CanBeKeyed(const ArticleTable& table, std::size_t index) {
  return table.ArtDept[index] >= 1 && table.ArtText[index].View().find('"') == std::string::npos;
}

// Striking an article's own code finds the first entry with that code: its keys begin with
// CLEAR and its quoted description, or, when it cannot be keyed, a code of digits goes on with
// PLU and any other code goes nowhere.
void LookUpArticle(Engine& engine, std::size_t index) {
  MirrorState& state = MirrorForTest::State(engine.mirror);
  const ArticleTable& table = engine.catalogue.Articles();
  std::size_t first = 1;
  while (!(table.ArtCode[first] == table.ArtCode[index])) {
    ++first;
  }
  const std::string code(TrimBlanks(table.ArtCode[index].View()));
  state.KeyQueue.Clear();
  ReceivedItem item;
  engine.mirror.LookupArticle(item, code);
  if (CanBeKeyed(table, first)) {
    Require(state.KeyQueue.SendNow() && state.KeyQueue.KeysPending(),
            "an article's keys are sent at once");
    const std::string head = std::string("K\"") + std::string(table.ArtText[first].View()) + '"';
    Require(state.KeyQueue.Text().compare(0, head.size(), head) == 0 &&
                state.KeyQueue.Text().find(std::to_string(table.ArtPrice[first]), head.size()) !=
                    std::string::npos,
            "a found article is keyed: CLEAR, its description, its price");
    Require(engine.catalogue.LastWasArticle() &&
                static_cast<std::size_t>(engine.catalogue.LastArticle()) == first,
            "the first entry with the code is the one rung up");
  } else if (code.find_first_not_of("0123456789") == std::string::npos) {
    Require(state.KeyQueue.Text() == code + "I" && state.KeyQueue.SendNow() &&
                state.KeyQueue.KeysPending(),
            "an article that cannot be keyed goes to the register as its code and PLU");
  } else {
    Require(state.KeyQueue.Empty() && !state.KeyQueue.SendNow() && !state.KeyQueue.KeysPending(),
            "a code with anything but digits never goes to the register as keys");
  }
}

}  // namespace

int DataFilesOneInput(const std::uint8_t* data, std::size_t size) {
  const DataFiles files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::filesystem::path& folder = ShopFolder();
  PutFile(folder / "art", files.art);
  PutFile(folder / "porta", files.porta);
  PutFile(folder / "subtot", files.subtot);

  FuzzHost host;
  FuzzLink link(host);
  Engine engine(link, host, folder);
  StartUp(engine);

  const ArticleTable& table = engine.catalogue.Articles();
  CheckArticleTable(table);
  CheckSetting(engine.settings.PortNumber, files.porta.has_value(), "2");
  CheckSetting(engine.settings.SubtotalLabel, files.subtot.has_value(), "SUBTOT");

  OpenLink(engine);
  CheckPortName(engine, link);

  const auto count = static_cast<std::size_t>(table.ArtCount);
  for (std::size_t index = 1; index <= count; ++index) {
    if (index <= kLookupsAtEachEnd || index + kLookupsAtEachEnd > count) {
      LookUpArticle(engine, index);
    }
  }
  return 0;
}

}  // namespace tillview::fuzz

#pragma once

#include <filesystem>

#include "panel/panel.h"
#include "state/article_catalogue.h"
#include "state/demonstration.h"
#include "state/finger_table.h"
#include "state/host.h"
#include "state/journal.h"
#include "state/mirror_state.h"
#include "state/number_entry.h"
#include "state/receipt_mirror.h"
#include "state/register_channel.h"
#include "state/register_link.h"
#include "state/shop_settings.h"

namespace tillview {

// Everything one running Tillview works on: the mirror's state, the shop's settings, the parts
// with fields of their own (the register channel, the article catalogue, the demonstration, the
// receipt mirror, the number entry, the finger tables), the panel's controls as plain data and the
// host program. The procedures of the engine take an Engine and act on it, as the register's own
// firmware acts on its one memory.
struct Engine {
  Engine(RegisterLink& registerLink, Host& hostProgram,
         std::filesystem::path dataFolder = std::filesystem::path("."));

  MirrorState state;
  // What "porta" and "subtot" said at the start-up.
  ShopSettings settings;
  // The articles' own: the table read from "art" and the article last rung up.
  ArticleCatalogue catalogue;
  // The demonstration's own.
  Demonstration demo;
  // The receipt window and the sale's total, the mirror's own.
  ReceiptMirror receipt;
  // The number being typed, the display's text and the operation under way, the mirror's own.
  NumberEntry entry;
  // Where the finger points for each key character, the finger's own.
  FingerTable fingerTable;
  Panel panel;
  // The library and what its calls read and write; the link's alone.
  RegisterChannel channel;
  Host& host;
  // The folder of the data files "art", "porta", "subtot" and "Demo": the working folder.
  std::filesystem::path workFolder;
  // The shop's journal, told every item that passes; none keeps nothing.
  Journal* journal = nullptr;
  // The start-up runs once in the life of the program, at the panel's first activation.
  bool started = false;
  // The open link's wait descriptor, on which the wait for the register sleeps; -1 when the
  // program polls the register instead (no link, a library with the four functions only, or a
  // descriptor that failed).
  int waitDescriptor = -1;
};

}  // namespace tillview

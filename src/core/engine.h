#pragma once

#include <filesystem>
#include <string_view>

#include "articles/article_catalogue.h"
#include "demo/demo_player.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "panel/panel.h"
#include "state/host.h"
#include "state/journal.h"
#include "state/register_link.h"
#include "state/shop_settings.h"

namespace tillview {

// One running Tillview, put together: the owners of its parts, each writing its own (the link its
// register channel, the mirror its loop state, receipt, number entry and finger, the articles their
// catalogue, the demonstration its script and banner), wired to one another and to the panel's
// controls as plain data, the shop's settings and the host program. The core's procedures (the
// pass, the start-up, the panel's events) take the Engine and call on the owners; nothing below
// the core names it.
struct Engine {
  Engine(RegisterLink& registerLink, Host& hostProgram,
         std::filesystem::path dataFolder = std::filesystem::path("."));
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Host& host;
  // The folder of the data files "art", "porta", "subtot" and "Demo": the working folder.
  std::filesystem::path workFolder;
  // What "porta" and "subtot" said at the start-up.
  ShopSettings settings;
  Panel panel;
  ArticleCatalogue catalogue;
  Link link;
  Demonstration demo;
  Mirror mirror;
  // The shop's journal, told every item that passes; none keeps nothing.
  Journal* journal = nullptr;
  // The start-up runs once in the life of the program, at the panel's first activation.
  bool started = false;

  // The shop's journal from now on, for the mirror and the journal's duties.
  void UseJournal(Journal* shopJournal) {
    journal = shopJournal;
    mirror.UseJournal(shopJournal);
  }
};

// Keys struck on the PC (the panel's keys, the demonstration's) go to the mirror's key queue,
// unless the register's device is away: then the library would drop them while the mirror counted
// them as struck, so they are refused instead, and the lamp blinks to say why.
void StrikeKeys(Engine& engine, std::string_view keys);

// The link lamp shows what the link's status says of the device: it names the port and its device
// once the link is open, turns red while the device is away and green when it is there; each
// change notes its time of day.
void ShowLinkStatus(Engine& engine);

// Opens the link to the register on "COM" + PortNumber. When the library leaves a negative
// handle, shows "<port>Device Error !" and, unless the user set another port there (then opened
// in its place), ends the program and returns false; otherwise the lamp shows the open link, the
// mirror's first pass starts a new number, and it returns true.
bool OpenLink(Engine& engine);

}  // namespace tillview

#pragma once

#include <string_view>

namespace tillview {

struct Engine;

// What the panel's controls do when the user acts on them. They run between two passes, never in
// the middle of one.

// A click on a key of the panel, or a key typed on the PC keyboard for it: its key text is
// queued for the register, unless the register's device is away. Keys struck on the register's
// own keyboard never come here.
void StrikePanelKey(Engine& engine, std::string_view keyText);

// A click on the Demo label: starts the demonstration when it is stopped, stops it otherwise.
void ClickDemoLabel(Engine& engine);

// Another port was set for the register while the program runs: the demonstration stops, keys
// not yet written are dropped, and the link is closed and opened again on the new setting. The
// mirror, the journal and the shop folder stay as they are. False when no port would open (the
// program is ending).
bool ReopenLink(Engine& engine);

// The off key and closing the panel: closes the link and ends the program at once (through
// Host::EndProcess), without sending keys that still wait.
void EndProgram(Engine& engine);

}  // namespace tillview

#include <cstdint>
#include <string_view>

#include "link/link.h"
#include "panel/panel.h"
#include "regilink.h"
#include "state/engine.h"

namespace tillview {
namespace {

void ChangeLinkState(Engine& engine, LinkState state) {
  LinkLampData& lamp = engine.panel.LinkLamp;
  if (lamp.State != state) {
    lamp.State = state;
    lamp.Since = engine.host.TimeOfDay();
  }
}

}  // namespace

void ShowLinkOpened(Engine& engine, std::string_view port) {
  LinkLampData& lamp = engine.panel.LinkLamp;
  lamp.Port = port;
  lamp.Device = engine.channel.DeviceName();
  ChangeLinkState(engine, LinkState::Present);
}

void NoteLinkStatus(Engine& engine, std::int32_t status) {
  // Only an open link says whether its device is there.
  if (engine.panel.LinkLamp.State == LinkState::NotOpened) {
    return;
  }
  if (status == REGILINK_EHANGUP) {
    if (!RegisterAway(engine)) {
      // The library drops every key written from now on: keys still waiting will never reach the
      // register, and the mirror must not take them as struck.
      engine.state.KeyQueue.Clear();
    }
    ChangeLinkState(engine, LinkState::Away);
  } else if (status == REGILINK_OK) {
    ChangeLinkState(engine, LinkState::Present);
  }
}

bool RegisterAway(const Engine& engine) {
  return engine.panel.LinkLamp.State == LinkState::Away;
}

void QueueStruckKeys(Engine& engine, std::string_view keys) {
  // While the register's device is away the library drops every key written, yet the mirror
  // would count the keys as struck: they are refused instead, and the lamp blinks to say why.
  if (RegisterAway(engine)) {
    ++engine.panel.LinkLamp.Refused;
    return;
  }
  engine.state.KeyQueue.Queue(keys);
}

}  // namespace tillview

#include <cstdint>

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

void ShowLinkOpened(Engine& engine) {
  LinkLampData& lamp = engine.panel.LinkLamp;
  lamp.Port = engine.state.WorkText;
  lamp.Device = engine.link.DeviceName(engine.state.PortHandle);
  ChangeLinkState(engine, LinkState::Present);
}

void NoteLinkStatus(Engine& engine, std::int32_t status) {
  // Only an open link says whether its device is there.
  if (engine.panel.LinkLamp.State == LinkState::NotOpened) {
    return;
  }
  if (status == REGILINK_EHANGUP) {
    ChangeLinkState(engine, LinkState::Away);
  } else if (status == REGILINK_OK) {
    ChangeLinkState(engine, LinkState::Present);
  }
}

bool RegisterAway(const Engine& engine) {
  return engine.panel.LinkLamp.State == LinkState::Away;
}

}  // namespace tillview

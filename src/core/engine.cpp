/*
 * Builds the Engine and carries the core procedures that touch the link. StrikeKeys gates keys on
 * the register's presence. ShowLinkStatus mirrors the link's status on the lamp. OpenLink retries
 * until the link opens or the user gives up.
 */
#include "core/engine.h"

#include <cstdint>
#include <string>
#include <utility>

#include "settings_file.h"

namespace tillview {

// Members are built in declaration order, so workFolder, panel, catalogue, link and settings exist
// before demo and mirror take references to them. The demo's keys go through StrikeKeys, so they
// are refused like panel keys while the device is away.
Engine::Engine(RegisterLink& registerLink, Host& hostProgram, std::filesystem::path dataFolder)
    : host(hostProgram),
      workFolder(std::move(dataFolder)),
      link(registerLink),
      demo(panel, hostProgram, workFolder,
           [this](std::string_view keys) { StrikeKeys(*this, keys); }),
      mirror(panel, catalogue, link, settings, [this] { return demo.DemoRunning(); }) {}

void StrikeKeys(Engine& engine, std::string_view keys) {
  if (engine.link.RegisterAway()) {
    ++engine.panel.LinkLamp.Refused;
    return;
  }
  engine.mirror.StrikeKeys(keys);
}

void ShowLinkStatus(Engine& engine) {
  LinkLampData& lamp = engine.panel.LinkLamp;
  LinkState state = LinkState::NotOpened;
  switch (engine.link.Status()) {
    // Before the link is opened the lamp is left as it is, and no time is noted.
    case LinkStatus::kNotOpened:
      return;
    case LinkStatus::kPresent:
      state = LinkState::Present;
      break;
    case LinkStatus::kAway:
      state = LinkState::Away;
      break;
  }
  // Since only moves on a real change, it holds the time of the last change rather than of the
  // last call.
  if (lamp.State == state) {
    return;
  }
  lamp.State = state;
  lamp.Since = engine.host.TimeOfDay();
}

bool OpenLink(Engine& engine) {
  const std::string port = regilink::PortName(engine.settings.PortNumber);
  // Each try closes first, so a half-opened link never lingers. The loop ends when the link opens
  // or the host's failure dialog returns false.
  for (;;) {
    engine.link.Close();
    const std::int32_t status = engine.link.Open(port);
    if (engine.link.Opened()) {
      break;
    }
    // No blank between the port and the text: the register's own wording. The library's return
    // code goes with it, so that the user can be told why, and may choose another port.
    if (!engine.host.ShowLinkFailure(kProgramTitle, port + "Device Error !", {port, status})) {
      // Returning false tells ActivatePanel or ReopenLink that the program is ending.
      engine.link.Close();
      engine.host.EndProcess();
      return false;
    }
  }
  LinkLampData& lamp = engine.panel.LinkLamp;
  lamp.Port = port;
  lamp.Device = engine.link.DeviceName();
  ShowLinkStatus(engine);
  engine.mirror.NoteLinkOpened();
  return true;
}

}  // namespace tillview

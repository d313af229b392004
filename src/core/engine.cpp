#include "core/engine.h"

#include <utility>

#include "demo/demo_player.h"

namespace tillview {

Engine::Engine(RegisterLink& registerLink, Host& hostProgram, std::filesystem::path dataFolder)
    : link(registerLink),
      host(hostProgram),
      workFolder(std::move(dataFolder)),
      demoStep(&DemoStep) {}

}  // namespace tillview

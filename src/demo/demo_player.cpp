#include "demo/demo_player.h"

#include "core/engine.h"

namespace tillview {

void ToggleDemo(Engine& engine) {
  (void)engine;
}

void DemoStep(Engine& engine) {
  (void)engine;
}

}  // namespace tillview

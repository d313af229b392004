#pragma once

namespace tillview {

struct Engine;

// A click on the Demo label: starts the demonstration when it is stopped, stops it otherwise.
void ToggleDemo(Engine& engine);

// Plays the next field of the script once its time has come.
void DemoStep(Engine& engine);

}  // namespace tillview

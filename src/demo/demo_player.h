#pragma once

namespace tillview {

struct Engine;

// A click on the Demo label: starts the demonstration when it is stopped, stops it otherwise.
void ToggleDemo(Engine& engine);

// Stops the demonstration: the script is closed and the banner hidden.
void StopDemo(Engine& engine);

// Plays the next field of the script once its time has come.
void DemoStep(Engine& engine);

// Seconds from now until DemoStep plays the next field: 0 when it would play it now. A field
// plays strictly after its time, so a wait that sleeps this long finds it due. Only while the
// demonstration runs.
double SecondsUntilDemoStep(Engine& engine);

}  // namespace tillview

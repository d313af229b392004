#pragma once

namespace tillview {

struct Engine;

// The wait for the register: EcrRead again and again until the library ends the wait. Between
// two reads the program takes the user's events (the event pump, the only place where clicks
// are handled) and does its timed duties: a step of the demonstration while it runs, and the
// countdown that hides the finger after 1500 reads that brought nothing. Then the text that
// ended the wait becomes the received text.
void WaitForRegister(Engine& engine);

}  // namespace tillview

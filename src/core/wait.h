#pragma once

namespace tillview {

struct Engine;

// The wait for the register: EcrRead until the library ends the wait. Between two reads the
// program takes the user's events (the event pump, the only place where clicks are handled) and
// does its timed duties: a step of the demonstration while it runs, and hiding the finger once the
// wait has lasted long enough. Then the text that ended the wait becomes the received text.
//
// With a library that offers a wait descriptor, the wait sleeps on the user's events, that
// descriptor and a timer for the next timed duty (only when there is one), and reads only when
// the descriptor says the library has something to report or keys are waiting to be written: the
// finger hides 3 s after the wait began. With the four functions alone, or once the descriptor
// has failed (said once on standard error), it polls: EcrRead again and again, each call waiting
// its short while, and the finger hides after 1500 reads.
void WaitForRegister(Engine& engine);

}  // namespace tillview

#pragma once

namespace tillview {

// Builds the panel, loads the register-interface library and runs the program.
int RunTillview(int argc, char** argv);

}  // namespace tillview

#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "state/register_link.h"

namespace tillview {

// The register-interface library's file name. The program's run path finds the copy built beside
// it or installed in its private library folder; LD_LIBRARY_PATH may put another in its place.
// The working folder is never searched.
inline constexpr const char* kRegisterLibraryName = "libregilink.so.1";

// The register-interface library that LoadRegisterLink loads: the first one found in the
// absolute folders of LD_LIBRARY_PATH, the program's run path and the program's own folder. Empty
// when there is none.
std::filesystem::path FindRegisterLibrary();

// Loads the register-interface library and looks up its four functions by name. Never null: when
// the library cannot be loaded, the link returned fails every open (so the program takes its
// device-error path) and `reason` says why in one line; otherwise `reason` is left empty.
std::unique_ptr<RegisterLink> LoadRegisterLink(std::string& reason);

}  // namespace tillview

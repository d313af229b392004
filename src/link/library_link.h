#pragma once

#include <memory>
#include <string>

#include "link/register_link.h"

namespace tillview {

// The register-interface library, loaded at run time as "libregilink.so.1" and called by name.
class LibraryLink : public RegisterLink {
 public:
  // Loads the library and looks up its four functions. On failure returns null and puts a
  // one-line reason in `error`.
  static std::unique_ptr<LibraryLink> Load(std::string& error);
};

}  // namespace tillview

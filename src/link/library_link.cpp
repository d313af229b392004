#include "link/library_link.h"

namespace tillview {

std::unique_ptr<LibraryLink> LibraryLink::Load(std::string& error) {
  error = "not built yet";
  return nullptr;
}

}  // namespace tillview

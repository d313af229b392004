#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace regilink {

// Cuts what the register sends into items: a carriage return ends an item, line feeds are
// ignored, and an item longer than a read's buffer comes in pieces of 100 characters.
class ItemFramer {
 public:
  static constexpr std::size_t kPieceSize = 100;

  void Feed(std::string_view bytes);
  bool HasItem() const { return !items_.empty(); }
  // Copies the oldest item, or as much of it as fits, into `buffer` and returns its length;
  // what did not fit stays first in line.
  std::int32_t TakeItem(char* buffer, std::int32_t capacity);
  // Forgets an item that was cut off (the device went away in its middle).
  void DropPartial() { partial_.clear(); }

 private:
  std::deque<std::string> items_;
  std::string partial_;
};

}  // namespace regilink

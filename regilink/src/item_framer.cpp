/*
 * Splits what the register sends into a queue of items. Feed builds a partial item and queues it
 * at a carriage return or at 100 characters, and TakeItem hands out the oldest item, piece by
 * piece when the buffer is smaller.
 */
#include "item_framer.h"

#include <algorithm>
#include <cstring>

namespace regilink {

void ItemFramer::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\r') {
      // A carriage return right after a 100-character piece finds the partial item empty, so it
      // queues no empty item.
      if (!partial_.empty()) {  // a carriage return alone carries nothing
        items_.push_back(std::move(partial_));
        partial_.clear();
      }
    } else if (c != '\n') {
      partial_ += c;
      if (partial_.size() == kPieceSize) {
        items_.push_back(std::move(partial_));
        partial_.clear();
      }
    }
  }
}

// HasItem() must be true, since front() is read unchecked. A 100-character item read with capacity
// 40 gives 40, and the other 60 stay first in line.
std::int32_t ItemFramer::TakeItem(char* buffer, std::int32_t capacity) {
  std::string& item = items_.front();
  const std::size_t length = std::min(item.size(), static_cast<std::size_t>(capacity));
  std::memcpy(buffer, item.data(), length);
  if (length < item.size()) {
    item.erase(0, length);
  } else {
    items_.pop_front();
  }
  return static_cast<std::int32_t>(length);
}

}  // namespace regilink

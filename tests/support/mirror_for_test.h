#pragma once

#include "mirror/mirror.h"

namespace tillview {

// The mirror's own parts, writable, for the tests and fuzz targets that start from a state part
// way through a sale (through NumberEntryForTest, ReceiptWriter's test setters, the key queue's
// own steps). The engine reaches them only through the mirror's calls.
class MirrorForTest {
 public:
  static MirrorState& State(Mirror& mirror) { return mirror.parts_.state; }
  static ReceiptMirror& Receipt(Mirror& mirror) { return mirror.parts_.receipt; }
  static NumberEntry& Entry(Mirror& mirror) { return mirror.parts_.entry; }
  static const MirrorState& State(const Mirror& mirror) { return mirror.State(); }
  static const ReceiptMirror& Receipt(const Mirror& mirror) { return mirror.Receipt(); }
  static const NumberEntry& Entry(const Mirror& mirror) { return mirror.Entry(); }
};

}  // namespace tillview

#pragma once

#include <string_view>

namespace tillview {

struct MirrorParts;
class FingerTable;

// Fills KeyX and KeyY from the key labels as placed: the finger's left edge on the key's left
// edge, its top edge on the key's middle line. Every other character code gets 0 (no key).
void BuildFingerTable(FingerTable& table);

// Moves the finger image onto the key of `fingerKey` (the FingerKey of the item in hand) and shows
// it.
void PointFinger(MirrorParts& parts, std::string_view fingerKey);

}  // namespace tillview

#include "mirror/finger.h"

#include <cmath>

#include "mirror/mirror_parts.h"
#include "panel/key_layout.h"

namespace tillview {

void BuildFingerTable(FingerTable& table) {
  table.keyX_.fill(0);
  table.keyY_.fill(0);
  for (const KeyLabel& key : kKeyLabels) {
    const auto code = static_cast<unsigned char>(key.FingerKey);
    // Single floats, rounded half to even: every half-height of 187.5 becomes 188.
    const float left = static_cast<float>(key.Left);
    const float middle = static_cast<float>(key.Top) + static_cast<float>(kKeyHeight) / 2.0F;
    table.keyX_[code] = static_cast<std::int16_t>(std::nearbyint(left));
    table.keyY_[code] = static_cast<std::int16_t>(std::nearbyint(middle));
  }
}

void PointFinger(MirrorParts& parts, std::string_view fingerKey) {
  // No key to point at: the finger stays where it is.
  if (fingerKey.empty()) {
    return;
  }
  const auto code = static_cast<unsigned char>(fingerKey[0]);
  parts.panel.Dito.Left = parts.fingerTable.KeyX()[code];
  parts.panel.Dito.Top = parts.fingerTable.KeyY()[code];
  parts.panel.Dito.Visible = true;
}

}  // namespace tillview

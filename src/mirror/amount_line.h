#pragma once

#include <string_view>

#include "state/mirror_state.h"

namespace tillview {

// Whether the print line in RxText carries an item amount at its right end, judged by the
// register's column layout, the open sale, the subtotal label and the head of the line before.
bool IsAmountLine(const MirrorState& state, std::string_view subtotalLabel);

}  // namespace tillview

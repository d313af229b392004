#pragma once

#include <string_view>

#include "state/receipt_mirror.h"

namespace tillview {

// Whether the print line `line` carries an item amount at its right end, judged by the register's
// column layout, the open sale, the subtotal label and the head of the line before.
bool IsAmountLine(std::string_view line, const ReceiptMirror& receipt,
                  std::string_view subtotalLabel);

}  // namespace tillview

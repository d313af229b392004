#pragma once

#include <string>

namespace tillview {

// The shop's settings, as the data-file reader returns them from "porta" and "subtot".
struct ShopSettings {
  // The number of the register's port: the link opens "COM" + PortNumber.
  std::string PortNumber;
  // The head of the register's subtotal line, which is no item.
  std::string SubtotalLabel;
};

}  // namespace tillview

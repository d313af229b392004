#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tillview::journal {

// An amount as the register prints it: whole units with "." between thousands and a leading "-"
// ("1.850", "-250", "12.500"), so that the figures read as the receipts do.
std::string RegisterAmount(std::int64_t amount);

// The amount printed at the right end of a line ("CASH            10.000" gives 10000), when the
// line ends in one: the last word, read as a search reads an amount.
std::optional<std::int64_t> PrintedAmount(std::string_view text);

}  // namespace tillview::journal

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tillview::sim {

// An article the register itself knows by its PLU number.
struct PluArticle {
  std::int64_t number;
  std::string_view name;
  std::int64_t price;
};

// PLU numbers above this one belong to the PC's article file: struck on the register's keyboard
// they are left to the PC, which answers with the article's keys.
inline constexpr std::int64_t kHighestRegisterPlu = 2000;

std::optional<PluArticle> FindPlu(std::int64_t number);

}  // namespace tillview::sim

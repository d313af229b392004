#pragma once

#include <string_view>

namespace tillview {

// An article code as the register keys it: the text from its first digit 1 to 9 to its end, so
// that leading zeros, letters and signs do not count ("0002001" and "A2001" both give "2001").
// Empty when the text has no digit 1 to 9: such a code stands for no article.
std::string_view ArticleCode(std::string_view text);

}  // namespace tillview

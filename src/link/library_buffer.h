#pragma once

#include <array>
#include <string_view>

#include "state/fixed_text.h"

namespace tillview {

// The library gets a 100-character buffer of its own around each call: the field is copied in
// before the call and copied back after it, so the library never sees the field's storage.
template <std::size_t N, typename LibraryCall>
void CallWithBuffer(FixedText<N>& field, LibraryCall&& call) {
  std::array<char, N> buffer{};
  const std::string_view text = field.View();
  std::copy(text.begin(), text.end(), buffer.begin());
  call(buffer.data());
  field.Assign(std::string_view(buffer.data(), N));
}

}  // namespace tillview

// The libFuzzer entry of one target: the build names the target's body.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return TILLVIEW_FUZZ_BODY(data, size);
}

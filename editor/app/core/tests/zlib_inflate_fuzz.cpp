// Feeds arbitrary bytes to the inflater, with a small limit and none to
// speak of: nothing may read or write out of bounds, a limit holds, and a
// stream stored again inflates to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "ZlibStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::size_t limit = size == 0 ? 0 : data[0] * 37u;
  if (const auto out = Inflate(bytes, limit); out && out->size() > limit) __builtin_trap();
  if (const auto out = Inflate(bytes, 1u << 24)) {
    if (Inflate(StoredZlib(*out), out->size()) != *out) __builtin_trap();
  }
  return 0;
}

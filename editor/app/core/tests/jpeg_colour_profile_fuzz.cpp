// Feeds arbitrary bytes to the JPEG profile reader, read whole and in small
// pieces; both must agree and nothing may read out of bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "JpegColourProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto whole = JpegColourProfile(std::span<const std::uint8_t>(data, size));
  if (whole.size() > size) __builtin_trap();
  const std::size_t piece = size == 0 ? 1 : data[size - 1] % 7 + 1;
  const ReadAt read = [&](std::uint64_t offset, std::uint8_t* out, std::size_t n) -> std::size_t {
    if (offset >= size) return 0;
    const std::size_t take = std::min<std::uint64_t>({n, piece, size - offset});
    std::copy_n(data + offset, take, out);
    return take;
  };
  if (JpegColourProfile(read) != whole) __builtin_trap();
  return 0;
}

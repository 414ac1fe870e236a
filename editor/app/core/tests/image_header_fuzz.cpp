// Feeds arbitrary bytes to the header reader and the limits, read whole and
// in small pieces; both must agree and nothing may read out of bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ImageHeader.h"
#include "ImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const ImageHeader whole = ReadImageHeader(bytes);
  if (whole.format == ImageFormat::Unknown && whole.sized) __builtin_trap();

  const std::size_t piece = size == 0 ? 1 : data[size - 1] % 7 + 1;
  const ReadAt read = [&](std::uint64_t offset, std::uint8_t* out, std::size_t n) -> std::size_t {
    if (offset >= size) return 0;
    const std::size_t take = std::min<std::uint64_t>({n, piece, size - offset});
    std::copy_n(data + offset, take, out);
    return take;
  };
  const ImageHeader pieces = ReadImageHeader(read);
  if (pieces.format != whole.format || pieces.sized != whole.sized || pieces.width != whole.width ||
      pieces.height != whole.height)
    __builtin_trap();

  for (const std::uint64_t space : {std::uint64_t(2) << 30, std::uint64_t(1) << 47}) {
    const auto reason = RefusalReason(whole, PixelBudget(space));
    if (whole.format != ImageFormat::Unknown && !whole.sized && !reason) __builtin_trap();
  }
  return 0;
}

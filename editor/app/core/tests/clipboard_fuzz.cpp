// Feeds arbitrary bytes to what a paste reads from other programs: the
// header of a "PNG" block (read before any decoder sees it) and the size of a
// bitmap (both checked against the editor's limits), and the private alpha
// block, joined to a bitmap whose size the first bytes claim. Nothing may
// read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "ClipboardAlpha.h"
#include "ImageHeader.h"
#include "ImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::uint64_t budget = PixelBudget(std::uint64_t(2) << 30);
  RefusalReason(ReadImageHeader(bytes), budget);
  if (size < 4) return 0;
  const std::uint32_t width = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8;
  const std::uint32_t height = std::uint32_t(data[2]) | std::uint32_t(data[3]) << 8;
  if (RefusalReason({ImageFormat::Unknown, true, width, height}, budget)) return 0;
  const std::uint64_t pixels = std::uint64_t(width) * height;
  try {
    const std::vector<std::uint8_t> alpha = clipboard::AlphaOf(bytes.subspan(4), pixels);
    if (alpha.size() != pixels) __builtin_trap();
    std::vector<TColor32> bitmap(pixels, 0x00808080u);
    clipboard::JoinAlpha(bitmap, &alpha);
    for (std::size_t i = 0; i < bitmap.size(); ++i)
      if (AlphaComponent(bitmap[i]) != alpha[i]) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}

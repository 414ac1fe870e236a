/*
 * Packs the alpha bytes of a bitmap into a clipboard block and takes them out again. AlphaBlock
 * writes the count and the bytes, AlphaOf checks both against the bitmap before it copies, and
 * JoinAlpha sets the result as the top byte of each colour.
 */
#include "ClipboardAlpha.h"

#include <stdexcept>

namespace clipboard {
std::vector<std::uint8_t> AlphaOf(std::span<const std::uint8_t> block, std::uint64_t pixels) {
  if (block.size() < 4) throw std::runtime_error("The alpha block is cut short.");
  // Each byte is widened before its shift, as 0x80 or more moved up by 24 bits would not fit a
  // signed int.
  const std::uint32_t count = std::uint32_t(block[0]) | (std::uint32_t(block[1]) << 8) |
                              (std::uint32_t(block[2]) << 16) | (std::uint32_t(block[3]) << 24);
  // The subtraction cannot wrap, since blocks under 4 bytes were refused above. Extra bytes at the
  // end are ignored.
  if (count != pixels || block.size() - 4 < pixels)
    throw std::runtime_error("The alpha block does not belong to the bitmap.");
  return std::vector<std::uint8_t>(block.begin() + 4, block.begin() + 4 + std::ptrdiff_t(pixels));
}

std::optional<std::vector<std::uint8_t>> AlphaBlock(std::span<const TColor32> pixels) {
  if (pixels.size() > UINT32_MAX) return std::nullopt;
  const auto count = std::uint32_t(pixels.size());
  std::vector<std::uint8_t> block = {std::uint8_t(count), std::uint8_t(count >> 8), std::uint8_t(count >> 16),
                                     std::uint8_t(count >> 24)};
  block.reserve(4 + pixels.size());
  for (const TColor32 c : pixels) block.push_back(AlphaComponent(c));
  return block;
}

void JoinAlpha(std::span<TColor32> pixels, const std::vector<std::uint8_t>* alpha) {
  // A null `alpha` counts as an empty block. With three pixels and two alpha bytes, the third
  // pixel gets 0xFF.
  const std::size_t given = alpha ? alpha->size() : 0;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (pixels[i] & 0xFFFFFFu) | (i < given ? TColor32((*alpha)[i]) << 24 : 0xFF000000u);
}
}  // namespace clipboard

// The editor's private clipboard block beside a copied bitmap: its pixel
// count (32-bit little-endian), then one alpha byte per pixel, top row
// first. What another program put there is outside bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap32.h"

namespace clipboard {
// The alpha bytes of a block that belongs to a bitmap of `pixels` pixels: its
// count must be that number, and it may be longer than it was asked to be.
// Throws std::runtime_error for a block cut short or of another bitmap.
std::vector<std::uint8_t> AlphaOf(std::span<const std::uint8_t> block, std::uint64_t pixels);
// The block for these pixels' alpha bytes; nothing when there are more
// pixels than the count can say.
std::optional<std::vector<std::uint8_t>> AlphaBlock(std::span<const TColor32> pixels);
// A pasted bitmap's colours with the alpha of its block; pixels past the
// block (all of them without one) opaque.
void JoinAlpha(std::span<TColor32> pixels, const std::vector<std::uint8_t>* alpha);
}  // namespace clipboard

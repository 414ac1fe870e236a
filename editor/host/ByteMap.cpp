/*
 * Sizes and fills the mask's bytes; a resize discards the old pixels.
 */
#include "ByteMap.h"

#include <algorithm>
#include <stdexcept>

void TByteMap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("TByteMap: negative size");
  // Allocated before any member changes, so a failed allocation leaves the old map whole.
  std::vector<std::uint8_t> bits(std::size_t(width) * std::size_t(height), 0);
  FBits.swap(bits);
  FWidth = width;
  FHeight = height;
}

void TByteMap::Clear(std::uint8_t value) { std::fill(FBits.begin(), FBits.end(), value); }

// A colour conversion sampled on a grid of colours once and applied to
// pixels by tetrahedral interpolation between the grid's nodes: a paint
// converts a screenful in a few milliseconds, where a colour engine asked
// for every pixel takes a hundred times as long.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Bitmap32.h"

class TColourLookup {
 public:
  // Nodes along each channel, from 0 to 255.
  static constexpr int kNodes = 33;
  static constexpr std::size_t kGridSize = std::size_t(kNodes) * kNodes * kNodes;

  // The colours to convert, opaque, blue varying fastest, then green, then red.
  static std::vector<TColor32> Grid();
  // `converted` holds what the conversion makes of each colour of Grid(), in
  // its order (kGridSize of them; their alpha is not read).
  explicit TColourLookup(const std::vector<TColor32>& converted);

  // True when every node comes out within one level of where it went in: a
  // conversion no one could see, not worth its time.
  bool Unchanged() const { return FUnchanged; }
  // Converts each pixel's colour; alpha stays as it is.
  void Apply(TColor32* pixels, std::size_t count) const;
  void Apply(TBitmap32& bitmap) const;

 private:
  // Per 8-bit channel value: the index step of its cell's lower node along
  // that channel and how far into the cell it lies, 0 to 256.
  struct Axis {
    std::array<std::uint32_t, 256> offset;
    std::array<std::int32_t, 256> weight;
  };
  // A node's colour as light, 0 to 65535 a channel, beyond that range where
  // the conversion clipped it (see the constructor).
  using Node = std::array<std::int32_t, 3>;

  void Unclip(const std::vector<Node>& clipped);

  Axis FRed, FGreen, FBlue;
  std::vector<Node> FNodes;  // padded so that the upper nodes of 255 exist
  bool FUnchanged = true;
};

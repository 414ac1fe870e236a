// One byte per pixel (a selection mask), rows top first, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TByteMap {
 public:
  TByteMap() = default;
  TByteMap(int width, int height) { SetSize(width, height); }

  // New size, every byte cleared to 0; throws std::invalid_argument for a
  // negative size.
  void SetSize(int width, int height);
  void Clear(std::uint8_t value);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  std::uint8_t* Bits() { return FBits.data(); }
  const std::uint8_t* Bits() const { return FBits.data(); }
  std::uint8_t* ScanLine(int y) { return FBits.data() + std::size_t(y) * std::size_t(FWidth); }
  const std::uint8_t* ScanLine(int y) const { return FBits.data() + std::size_t(y) * std::size_t(FWidth); }
  std::uint8_t Value(int x, int y) const { return ScanLine(y)[x]; }
  void SetValue(int x, int y, std::uint8_t value) { ScanLine(y)[x] = value; }

 private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint8_t> FBits;
};

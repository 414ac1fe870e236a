#include "Bitmap32.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

TBitmap32::TBitmap32(TBitmap32&& other) noexcept
    : FWidth(std::exchange(other.FWidth, 0)), FHeight(std::exchange(other.FHeight, 0)), FBits(std::move(other.FBits)) {
  other.FBits.clear();
}

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept {
  if (this != &other) {
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FBits = std::move(other.FBits);
    other.FBits.clear();
    Changed();
  }
  return *this;
}

void TBitmap32::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("Bitmap size is negative.");
  if (width == 0 || height == 0) {
    width = height = 0;
  } else if (width > kMaxSide || height > kMaxSide || std::size_t(width) > kMaxPixels / std::size_t(height)) {
    throw std::invalid_argument("Bitmap size is too large.");
  }
  std::vector<TColor32> bits(std::size_t(width) * std::size_t(height));
  FBits.swap(bits);
  FWidth = width;
  FHeight = height;
  Changed();
}

void TBitmap32::Assign(const TBitmap32& other) {
  if (this == &other) return;
  if (FBits.size() == other.FBits.size()) {
    // The same number of pixels: copied in place, which cannot fail and
    // spares the first touch of newly allocated memory.
    std::copy(other.FBits.begin(), other.FBits.end(), FBits.begin());
  } else {
    std::vector<TColor32> bits(other.FBits);
    FBits.swap(bits);
  }
  FWidth = other.FWidth;
  FHeight = other.FHeight;
  Changed();
}

void TBitmap32::Delete() {
  std::vector<TColor32>().swap(FBits);
  FWidth = FHeight = 0;
  Changed();
}

void TBitmap32::Clear(TColor32 color) {
  std::fill(FBits.begin(), FBits.end(), color);
  Changed();
}

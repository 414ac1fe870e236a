/*
 * Keeps the two sides of a new image size in step as either is edited. Start records the original
 * size, and later scaling uses that ratio rather than the current sides, so rounding does not
 * build up over edits. A derived side is not clamped until Limit runs or it is set itself.
 */
#include "ResizeSides.h"

#include <algorithm>
#include <cmath>
#include <limits>

int ScaleOtherSide(int side, int numerator, int denominator) {
  if (denominator == 0) return side;
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const double value = std::nearbyint(double(side) * double(numerator) / double(denominator));
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  // Clamped while still a double, because converting an out-of-range double to int is undefined.
  return int(std::clamp(value, kLow, kHigh));
}

void ResizeSides::Start(int width, int height) {
  FOrigWidth = FWidth = width;
  FOrigHeight = FHeight = height;
}

bool ResizeSides::SetWidth(int value) {
  if (value == FWidth) return false;
  FWidth = std::clamp(value, kMinSide, kMaxSide);
  // The height may leave the allowed range here: an original of 100 x 1000 set to width 32000
  // gives height 320000.
  if (Mode == Proportions::Keep) FHeight = ScaleOtherSide(FWidth, FOrigHeight, FOrigWidth);
  if (Mode == Proportions::Square) FHeight = FWidth;
  return true;
}

bool ResizeSides::SetHeight(int value) {
  if (value == FHeight) return false;
  FHeight = std::clamp(value, kMinSide, kMaxSide);
  if (Mode == Proportions::Keep) FWidth = ScaleOtherSide(FHeight, FOrigWidth, FOrigHeight);
  if (Mode == Proportions::Square) FWidth = FHeight;
  return true;
}

void ResizeSides::ProportionsChanged() {
  if (Mode == Proportions::Keep) FWidth = ScaleOtherSide(FHeight, FOrigWidth, FOrigHeight);
  if (Mode == Proportions::Square) FWidth = FHeight;
}

void ResizeSides::Limit() {
  FWidth = std::clamp(FWidth, kMinSide, kMaxSide);
  FHeight = std::clamp(FHeight, kMinSide, kMaxSide);
}

bool IsSizeEditCharacter(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'\b'; }

std::optional<int> WholeNumber(const std::wstring& text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ++i;
  // Empty text or a lone sign holds no number.
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
    // Testing after each digit keeps value far from overflow however long the text is. 2147483648
    // itself passes, as it is valid with a minus sign; the check after the loop refuses it without
    // one.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return int(value);
}

// The resize dialog's rules for the two sides of the new size, kept apart
// from the dialog so that they are tested natively.
#pragma once

#include <optional>
#include <string>

enum class Proportions { Keep, Square, Free };

// round(side * numerator / denominator), halves to even, in floating point,
// so that no product of two sides overflows; results beyond the integer
// range are held at its end. A zero denominator (an image without pixels)
// gives `side` itself.
int ScaleOtherSide(int side, int numerator, int denominator);

class ResizeSides {
 public:
  static constexpr int kMinSide = 1;
  static constexpr int kMaxSide = 32000;

  // The size of the image as the dialog opens.
  void Start(int width, int height);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  Proportions Mode = Proportions::Keep;

  // Sets one side, held to 1 .. 32000, and derives the other by the mode;
  // false when `value` equals the side already (nothing changes then).
  bool SetWidth(int value);
  bool SetHeight(int value);
  // A switch to keeping proportions or to a square: the height stays, the
  // width follows it.
  void ProportionsChanged();
  // Both sides held to 1 .. 32000, as OK does.
  void Limit();

 private:
  int FWidth = 1, FHeight = 1;
  int FOrigWidth = 1, FOrigHeight = 1;
};

// The characters the size edits take from the keyboard: digits and backspace.
bool IsSizeEditCharacter(wchar_t c);

// The whole number an edit holds: optional sign and decimal digits, within
// the 32-bit range; nothing for any other text.
std::optional<int> WholeNumber(const std::wstring& text);

// The arithmetic of the control table that needs no window: defaults per
// kind, value clamping with inverted ranges, bar positions with
// proportional thumbs, the step signs, and the value box's text both ways.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ControlTypes.h"

struct ControlSize {
  std::int32_t width, height;
};
struct ControlPoint {
  std::int32_t x, y;
};

// Shorthands for the kind traits (KindTraits.h) asked most often.
bool KindHasWindow(std::int32_t kind);
bool IsSliderKind(std::int32_t kind);  // a bar with a clamped value
bool HasValueBox(std::int32_t kind);
bool IsTrackbarKind(std::int32_t kind);  // takes the table's trackbar settings
bool IsListKind(std::int32_t kind);
bool IsPictureKind(std::int32_t kind);

// The default size of a kind in dialog units; vertical swaps the bar's
// extent. Picture kinds in the picture slot default to 43 high.
ControlSize DefaultControlSize(std::int32_t kind, bool vertical, int slot);
ControlPoint DefaultControlPosition(int slot);
ControlAction DefaultControlAction(std::int32_t kind, int slot);

// min and max in the order of the bar: [max, min] for an inverted range.
std::int32_t ClampToRange(std::int32_t value, std::int32_t rangeMin, std::int32_t rangeMax);
// A line or page size whose sign follows the range's direction.
std::int32_t StepForRange(std::int32_t step, std::int32_t rangeMin, std::int32_t rangeMax);
// The range a kind allows: push buttons, radio buttons and group boxes 0..1,
// check boxes 0..2, lists and combo boxes -1..65535; others unchanged.
void ClampRangeForKind(std::int32_t kind, std::int32_t& rangeMin, std::int32_t& rangeMax);
// A scroll bar's page: at most |max - min| - 2.
std::int32_t ClampThumbSize(std::int32_t thumb, std::int32_t rangeMin, std::int32_t rangeMax);

// The bar position that shows a (clamped) value, with the proportional
// thumb's scaling and the mirror of an inverted range.
std::int32_t BarPositionForValue(std::int32_t value, std::int32_t rangeMin, std::int32_t rangeMax,
                                 std::int32_t thumbSize);
// A position read from a dragged or scrolled bar back to a value: the
// mirror of an inverted range; with scaleThumb the thumb's scaling undone.
std::int32_t ValueForBarPosition(std::int32_t position, std::int32_t rangeMin, std::int32_t rangeMax,
                                 std::int32_t thumbSize, bool scaleThumb);
std::int32_t MirroredPosition(std::int32_t position, std::int32_t rangeMin, std::int32_t rangeMax);
std::int32_t ScaledBackThumbValue(std::int32_t value, std::int32_t rangeMin, std::int32_t rangeMax,
                                  std::int32_t thumbSize);

// Copies at most N - 1 characters and the terminator; null copies "".
void CopyBoundedText(char* destination, std::size_t size, const char* source);
template <std::size_t N>
void CopyBoundedText(char (&destination)[N], const char* source) {
  CopyBoundedText(destination, N, source);
}

// The value box's text: the integer with divisor 1, else value / divisor
// with one, two or three decimals (divisor up to 10, 100, above).
void FormatValueBoxText(std::int32_t value, std::int32_t divisor, char* text, std::size_t size);
// A typed value box back to a value: divisor 1 takes a signed integer or
// gives kUnreadableValue; a larger divisor reads as much of a decimal
// number as there is (0 for none) and rounds value x divisor half away
// from zero.
std::int32_t ParseValueBoxText(const char* text, std::int32_t divisor);
// Whether a value box takes the typed character `c` in place of the
// selection [selStart, selEnd) of `text`: digits; a minus at the front when
// the range reaches below 0; one decimal point with a divisor above 1.
bool ValueBoxTakes(const char* text, std::size_t selStart, std::size_t selEnd, char c, std::int32_t rangeMin,
                   std::int32_t rangeMax, std::int32_t divisor);

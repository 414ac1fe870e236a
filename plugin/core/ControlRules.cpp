/*
 * Works out the defaults and number handling of dialog controls from a control's kind, its slot
 * and its range. The functions keep no state of their own, so results depend on the arguments and
 * on what TraitsOf returns for a kind. A value goes to a scroll bar through BarPositionForValue
 * and comes back through ValueForBarPosition, which must stay inverse to each other apart from
 * rounding. FormatValueBoxText and ParseValueBoxText form the same kind of pair for the text box,
 * with ValueBoxTakes filtering the keys typed in between. A range may be inverted (rangeMax below
 * rangeMin).
 */
#include "ControlRules.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "KindTraits.h"

namespace {

// The extent without its direction: 0..100 and 100..0 both give 100.
std::int32_t Span(std::int32_t rangeMin, std::int32_t rangeMax) {
  const std::int64_t span = std::int64_t(rangeMax) - rangeMin;
  return std::int32_t(span < 0 ? -span : span);
}

std::int32_t Saturated(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(v);
}

bool IsBlank(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return *p == '\0';
}

}  // namespace

// These queries read the kind's traits, whereas the defaults below pick kinds in their own
// switches; a new kind has to be considered in both places.
bool KindHasWindow(std::int32_t kind) { return TraitsOf(kind).hasWindow; }
bool IsSliderKind(std::int32_t kind) { return TraitsOf(kind).clampedValue; }
bool HasValueBox(std::int32_t kind) { return TraitsOf(kind).hasValueBox; }
bool IsTrackbarKind(std::int32_t kind) { return TraitsOf(kind).trackbarSettings; }
bool IsListKind(std::int32_t kind) { return TraitsOf(kind).isList; }
bool IsPictureKind(std::int32_t kind) { return TraitsOf(kind).isPicture; }

ControlSize DefaultControlSize(std::int32_t kind, bool vertical, int slot) {
  ControlSize size{90, 8};
  switch (kind) {
    case CTL_TRACKBAR:
    case CTL_TRACKBAR_SLIDER:
      size = {90, 10};
      break;
    case CTL_PUSHBUTTON:
      size = {34, 14};
      break;
    case CTL_GROUPBOX:
      size = {100, 32};
      break;
    case CTL_LISTBOX:
    case CTL_COMBOBOX:
      size = {90, 32};
      break;
    case CTL_FRAME:
    case CTL_RECT:
    case CTL_MASKED_BITMAP:
    case CTL_BITMAP:
    case CTL_ICON:
    case CTL_METAFILE:
    case CTL_WINDOWLESS_PICTURE:
      size = {32, 32};
      break;
    case CTL_WINDOWLESS_PANEL:
      size = {228, 154};
      break;
    case CTL_TAB:
      size = {120, 60};
      break;
    case CTL_LISTBAR:
      size = {90, 10};
      break;
    default:
      break;
  }
  const bool hasVerticalForm = kind == CTL_SLIDER || kind == CTL_SCROLLBAR || IsTrackbarKind(kind);
  // Turned upright by swapping the sides, so a 90 x 10 trackbar becomes 10 x 90.
  if (vertical && hasVerticalForm) size = {size.height, size.width};
  if (slot == kSlotPicture && IsPictureKind(kind)) size.height = 43;
  return size;
}

ControlPoint DefaultControlPosition(int slot) {
  switch (slot) {
    case 251:
      return {5, 5};
    case kSlotCancel:
      return {446, 160};
    case kSlotOk:
      return {408, 160};
    default:
      // The last digit of the slot picks the row and the tens digit shifts the column left: slot
      // 23 lands at 350 - 10 = 340, 5 + 30 = 35. Hundreds are dropped, so slot 123 would share
      // that place.
      return {350 - 5 * ((slot / 10) % 10), 5 + 10 * (slot % 10)};
  }
}

ControlAction DefaultControlAction(std::int32_t kind, int slot) {
  // The slot outranks the kind: even an edit box in the Cancel slot cancels.
  if (slot == kSlotCancel) return ACTION_CANCEL;
  if (slot == kSlotOk) return ACTION_OK;
  switch (kind) {
    case CTL_RADIOBUTTON:
    case CTL_GROUPBOX:
    case CTL_LISTBOX:
    case CTL_COMBOBOX:
    case CTL_EDIT:
    case CTL_TAB:
      return ACTION_NONE;
    default:
      return ACTION_UPDATE_PREVIEW;
  }
}

std::int32_t ClampToRange(std::int32_t value, std::int32_t rangeMin, std::int32_t rangeMax) {
  const std::int32_t low = rangeMin < rangeMax ? rangeMin : rangeMax;
  const std::int32_t high = rangeMin < rangeMax ? rangeMax : rangeMin;
  return value < low ? low : value > high ? high : value;
}

// The sign of the step given is ignored; the range's direction sets it, so 5 over 100..0 becomes
// -5. The lowest 32-bit value has no positive counterpart and is replaced by the highest.
std::int32_t StepForRange(std::int32_t step, std::int32_t rangeMin, std::int32_t rangeMax) {
  const std::int32_t magnitude = step == std::numeric_limits<std::int32_t>::min()
                                     ? std::numeric_limits<std::int32_t>::max()
                                 : step < 0 ? -step
                                            : step;
  return rangeMax < rangeMin ? -magnitude : magnitude;
}

void ClampRangeForKind(std::int32_t kind, std::int32_t& rangeMin, std::int32_t& rangeMax) {
  std::int32_t low, high;
  switch (kind) {
    case CTL_PUSHBUTTON:
    case CTL_RADIOBUTTON:
    case CTL_GROUPBOX:
      low = 0;
      high = 1;
      break;
    case CTL_CHECKBOX:
      low = 0;
      high = 2;
      break;
    case CTL_LISTBOX:
    case CTL_COMBOBOX:
    case CTL_LISTBAR:
      low = -1;
      high = 65535;
      break;
    default:
      return;
  }
  if (rangeMin < low) rangeMin = low;
  if (rangeMax > high) rangeMax = high;
}

// Leaves at least one unit of travel for ScaledBackThumbValue to divide by: over 0..100 the thumb
// stops at 98, and 100 - 98 - 1 = 1. A span of 0 or 1 gives a negative size, which the conversions
// treat as no thumb.
std::int32_t ClampThumbSize(std::int32_t thumb, std::int32_t rangeMin, std::int32_t rangeMax) {
  // Measured over the range's extent, so that an inverted range keeps its thumb.
  const std::int64_t limit = std::int64_t(Span(rangeMin, rangeMax)) - 2;
  return thumb > limit ? Saturated(limit) : thumb;
}

// Shrinks the value to the travel the thumb leaves free, then mirrors it for an inverted range.
// Over 0..100 with a thumb of 10, value 100 sits at 89; over 100..0 it sits at 100 - 89 = 11.
std::int32_t BarPositionForValue(std::int32_t value, std::int32_t rangeMin, std::int32_t rangeMax,
                                 std::int32_t thumbSize) {
  std::int64_t position = value;
  const std::int32_t span = Span(rangeMin, rangeMax);
  if (thumbSize > 0 && span > 0) position = (std::int64_t(span) - thumbSize - 1) * value / span;
  if (rangeMax < rangeMin) position = std::int64_t(rangeMax) + rangeMin - position;
  return Saturated(position);
}

std::int32_t MirroredPosition(std::int32_t position, std::int32_t rangeMin, std::int32_t rangeMax) {
  if (rangeMax >= rangeMin) return position;
  return Saturated(std::int64_t(rangeMax) + rangeMin - position);
}

std::int32_t ScaledBackThumbValue(std::int32_t value, std::int32_t rangeMin, std::int32_t rangeMax,
                                  std::int32_t thumbSize) {
  const std::int32_t span = Span(rangeMin, rangeMax);
  // The same travel as in BarPositionForValue. Division truncates both ways, so with a thumb of 10
  // over 0..100 the value 50 goes to 44 and returns as 49.
  const std::int64_t usable = std::int64_t(span) - thumbSize - 1;
  if (thumbSize <= 0 || usable <= 0) return value;
  return Saturated(std::int64_t(value) * span / usable);
}

std::int32_t ValueForBarPosition(std::int32_t position, std::int32_t rangeMin, std::int32_t rangeMax,
                                 std::int32_t thumbSize, bool scaleThumb) {
  // Mirroring is undone before scaling, the reverse of the order in BarPositionForValue.
  const std::int32_t mirrored = MirroredPosition(position, rangeMin, rangeMax);
  return scaleThumb ? ScaledBackThumbValue(mirrored, rangeMin, rangeMax, thumbSize) : mirrored;
}

void CopyBoundedText(char* destination, std::size_t size, const char* source) {
  if (size == 0) return;
  std::size_t n = 0;
  if (source)
    while (n + 1 < size && source[n]) ++n;
  // A null source copies zero bytes from an empty string, as memcpy may not be given a null
  // pointer.
  std::memcpy(destination, source ? source : "", n);
  destination[n] = '\0';
}

void FormatValueBoxText(std::int32_t value, std::int32_t divisor, char* text, std::size_t size) {
  if (divisor <= 1) {
    std::snprintf(text, size, "%d", int(value));
    return;
  }
  // Enough decimals to show one unit of the value: 1234 reads 123.4 with divisor 10 and 12.34 with
  // 100.
  const char* format = divisor <= 10 ? "%.1f" : divisor <= 100 ? "%.2f" : "%.3f";
  std::snprintf(text, size, format, double(value) / divisor);
}

// Judges the character against the text left once the selection is replaced, so a selected minus
// or point can be typed over. Needs selStart <= selEnd <= the text's length.
bool ValueBoxTakes(const char* text, std::size_t selStart, std::size_t selEnd, char c, std::int32_t rangeMin,
                   std::int32_t rangeMax, std::int32_t divisor) {
  // Nothing may be typed in front of a leading minus.
  if (c >= '0' && c <= '9') return selStart > 0 || text[selEnd] != '-';
  const std::string kept = std::string(text, selStart) + (text + selEnd);
  if (c == '-') return std::min(rangeMin, rangeMax) < 0 && selStart == 0 && kept.find('-') == std::string::npos;
  if (c == '.') return divisor > 1 && kept.find('.') == std::string::npos && (selStart > 0 || text[selEnd] != '-');
  return false;
}

std::int32_t ParseValueBoxText(const char* text, std::int32_t divisor) {
  if (!text || IsBlank(text)) return kUnreadableValue;
  char copy[32];
  std::snprintf(copy, sizeof copy, "%s", text);
  if (divisor <= 1) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(copy, &end, 10);
    // Trailing blanks pass, other trailing characters do not: "12 " is 12, "12x" is unreadable.
    if (end == copy || !IsBlank(end)) return kUnreadableValue;
    return Saturated(v);
  }
  const double x = std::strtod(copy, nullptr);
  const double scaled = x * divisor;
  // strtod accepts "nan", which would slip past both comparisons below and reach the integer
  // conversion.
  if (std::isnan(scaled)) return 0;
  if (scaled >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (scaled <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  // Rounded because a decimal fraction can fall just short: 0.29 * 100 is slightly under 29 and
  // would truncate to 28.
  return std::int32_t(std::llround(scaled));
}

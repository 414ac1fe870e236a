// What sets each control kind apart from the others, in one table: the
// dialog's units ask it rather than name kinds themselves. How a kind's
// windows behave lives in the kind operations (ControlKinds.h).
#pragma once

#include <cstdint>

#include "ControlTypes.h"

// The messages a bar kind answers to.
enum class BarMessages : std::uint8_t { None, ScrollBar, Trackbar };

// How a kind shows a picture named for it.
enum class KindPicture : std::uint8_t {
  None,
  ButtonBitmap,  // a bitmap on a push button
  Bitmap,        // a bitmap in a static control
  Icon,
  Metafile,
  Masked,  // drawn by the dialog, loaded when first painted
};

// The window style bits that make a bar vertical (the system's SBS_VERT and
// TBS_VERT, pinned where the system's headers are seen).
constexpr std::uint32_t kScrollBarVerticalStyle = 0x0001;
constexpr std::uint32_t kTrackbarVerticalStyle = 0x0002;

struct KindTraits {
  bool hasWindow = false;  // others keep a value only
  BarMessages bar = BarMessages::None;
  bool clampedValue = false;      // a bar whose value is clamped to its range and mirrored when inverted
  bool hasValueBox = false;       // a value box and a label beside the bar
  bool trackbarSettings = false;  // takes the table's tick, tip and thumb settings
  bool turnsWithWheel = false;
  std::uint32_t verticalStyle = 0;  // the style bit that stands it upright
  bool isList = false;
  bool isPicture = false;
  bool clickable = false;  // shows its expanded text and reports clicks
  bool ownsPages = false;  // attached controls show with its value
  KindPicture picture = KindPicture::None;
};

// The traits of a kind; an unknown number has those of a kind without window.
const KindTraits& TraitsOf(std::int32_t kind);

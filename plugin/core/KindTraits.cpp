/*
 * Answers what a control kind can do from one table that TraitsOf searches by number. Entries name
 * just what differs from the defaults in KindTraits, with Windowed and Clickable adding the shared
 * flags. The helpers aren't constexpr, so the table may be filled at start-up; don't call TraitsOf
 * from another unit's static initialiser.
 */
#include "KindTraits.h"

#include <array>
#include <utility>

namespace {

using enum KindPicture;
// A second using enum, for BarMessages, would clash with KindPicture over None, so its names come
// in singly.
constexpr BarMessages ScrollBar = BarMessages::ScrollBar;
constexpr BarMessages Trackbar = BarMessages::Trackbar;

KindTraits Windowed(KindTraits t) {
  t.hasWindow = true;
  return t;
}

// picture and isPicture are independent: a push button takes a bitmap without being a picture
// kind, and a frame is a picture kind with nothing to load.
KindTraits Clickable(KindPicture picture = KindPicture::None, bool isPicture = false) {
  return Windowed({.isPicture = isPicture, .clickable = true, .picture = picture});
}

// The count must match the entries: too small fails to compile, too large leaves trailing entries
// for kind 0.
const std::array<std::pair<std::int32_t, KindTraits>, 23> kTraits = {{
    {CTL_SLIDER, Windowed({.bar = ScrollBar,
                           .clampedValue = true,
                           .hasValueBox = true,
                           .turnsWithWheel = true,
                           .verticalStyle = kScrollBarVerticalStyle})},
    {CTL_SCROLLBAR,
     Windowed(
         {.bar = ScrollBar, .clampedValue = true, .turnsWithWheel = true, .verticalStyle = kScrollBarVerticalStyle})},
    {CTL_TRACKBAR,
     Windowed(
         {.bar = Trackbar, .trackbarSettings = true, .turnsWithWheel = true, .verticalStyle = kTrackbarVerticalStyle})},
    {CTL_PUSHBUTTON, Clickable(ButtonBitmap)},
    {CTL_CHECKBOX, Clickable()},
    {CTL_RADIOBUTTON, Clickable()},
    {CTL_GROUPBOX, Clickable()},
    {CTL_OWNERBUTTON, Clickable()},
    {CTL_LISTBOX, Windowed({.isList = true})},
    {CTL_COMBOBOX, Windowed({.isList = true})},
    {CTL_TRACKBAR_SLIDER, Windowed({.bar = Trackbar,
                                    .clampedValue = true,
                                    .hasValueBox = true,
                                    .trackbarSettings = true,
                                    .turnsWithWheel = true,
                                    .verticalStyle = kTrackbarVerticalStyle})},
    {CTL_EDIT, Windowed({})},
    {CTL_TEXT, Clickable()},
    {CTL_FRAME, Clickable(KindPicture::None, true)},
    {CTL_RECT, Clickable(KindPicture::None, true)},
    {CTL_MASKED_BITMAP, Clickable(Masked, true)},
    {CTL_BITMAP, Clickable(Bitmap, true)},
    {CTL_ICON, Clickable(Icon, true)},
    {CTL_METAFILE, Clickable(Metafile, true)},
    {CTL_WINDOWLESS_PICTURE, {.isPicture = true}},
    {CTL_TAB, Windowed({.ownsPages = true})},
    {CTL_LISTBAR, Windowed({.isList = true, .ownsPages = true})},
    // The system's own trackbar, set up by the product rather than the table.
    {CTL_STANDARD_TRACKBAR, Windowed({.bar = Trackbar})},
}};

}  // namespace

const KindTraits& TraitsOf(std::int32_t kind) {
  // Static because a reference to it is returned; CTL_WINDOWLESS_PANEL, which has no entry, ends
  // up here.
  static const KindTraits kValueOnly{};
  for (const auto& [number, traits] : kTraits)
    if (number == kind) return traits;
  return kValueOnly;
}

/*
 * Makes a screen font from a point size; the caller owns the handle.
 */
#include "Fonts.h"

namespace app {
OwnedFont MakeFont(const wchar_t* face, int points, int weight) {
  // Negative asks for character height rather than cell height: 9 points at 96 dpi give -12.
  const int height = -MulDiv(points, GetDeviceCaps(WindowDc(nullptr).get(), LOGPIXELSY), 72);
  return OwnedFont(CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face));
}
}  // namespace app

/*
 * Converts between dialog units and pixels for the open dialog. Towards pixels MapDialogRect does
 * the work; the way back measures the dialog's font and hands the result to the two-argument
 * PixelsToDialogX and PixelsToDialogY. The functions work on gDialogWindow, so they need an open
 * dialog.
 */
#include "DialogUnits.h"

#include "DialogWindow.h"
#include "OwnedHandles.h"

namespace {

struct FontMetrics {
  std::int32_t alphabetWidth, charHeight;
};

// The width is that of all 52 letters together, not an average, so no precision is lost before the
// conversion divides. Both metrics stay 0 without a device context.
FontMetrics MeasureDialogFont() {
  FontMetrics m{};
  WindowDc dc(gDialogWindow);
  if (!dc) return m;
  SelectedObject font(dc.get(), DialogFont());
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), kAlphabet, sizeof kAlphabet - 1, &size);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.get(), &tm);
  m.alphabetWidth = size.cx;
  m.charHeight = tm.tmHeight;
  return m;
}

}  // namespace

std::int32_t DialogToPixelsX(std::int32_t n) {
  RECT r{0, 0, n, 0};
  MapDialogRect(gDialogWindow, &r);
  return r.right;
}

std::int32_t DialogToPixelsY(std::int32_t n) {
  RECT r{0, 0, 0, n};
  MapDialogRect(gDialogWindow, &r);
  return r.bottom;
}

std::int32_t PixelsToDialogX(std::int32_t n) { return PixelsToDialogX(n, MeasureDialogFont().alphabetWidth); }
std::int32_t PixelsToDialogY(std::int32_t n) { return PixelsToDialogY(n, MeasureDialogFont().charHeight); }

RECT UnitsToPixels(const UnitRect& u) {
  RECT r{u.x, u.y, u.x + u.width, u.y + u.height};
  MapDialogRect(gDialogWindow, &r);
  return r;
}

UnitRect WindowUnitRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&r), 2);
  // Measured once here for four conversions; the one-argument versions would measure each time.
  const FontMetrics m = MeasureDialogFont();
  return {PixelsToDialogX(r.left, m.alphabetWidth), PixelsToDialogY(r.top, m.charHeight),
          PixelsToDialogX(r.right - r.left, m.alphabetWidth), PixelsToDialogY(r.bottom - r.top, m.charHeight)};
}

SIZE ClientSizeInUnits() {
  RECT client{};
  GetClientRect(gDialogWindow, &client);
  const FontMetrics m = MeasureDialogFont();
  return {PixelsToDialogX(client.right, m.alphabetWidth), PixelsToDialogY(client.bottom, m.charHeight)};
}

// Null also when the dialog uses the system font, which WM_GETFONT reports as null.
HFONT DialogFont() {
  return gDialogWindow ? reinterpret_cast<HFONT>(SendMessageA(gDialogWindow, WM_GETFONT, 0, 0)) : nullptr;
}

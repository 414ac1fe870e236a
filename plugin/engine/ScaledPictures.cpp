/*
 * Chooses between a picture's normal and large drawing for a given DPI, scaling the large one down
 * where neither fits. Each candidate sits in an owning wrapper, and only the chosen one is
 * released to the caller. A failure after the normal drawing has loaded falls back to that
 * drawing.
 */
#include "ScaledPictures.h"

#include <string>

#include "Module.h"
#include "OwnedHandles.h"

namespace {
constexpr int kDrawnDpi = 96;
using DpiForWindowProc = UINT(WINAPI*)(HWND);

HBITMAP LoadModuleBitmap(const char* name) {
  // Zero width and height keep the resource's own size, and LR_CREATEDIBSECTION keeps its own
  // colours instead of converting them to the display's.
  return static_cast<HBITMAP>(LoadImageA(gModule, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

std::string LargeName(const std::string& name) {
  // "progress02.bmp" becomes "progress02-2x.bmp"; a name without a dot gets the suffix at its end.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name + "-2x" : name.substr(0, dot) + "-2x" + name.substr(dot);
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  return {info.bmWidth, info.bmHeight};
}

OwnedBitmap ScaledDown(HBITMAP large, SIZE from, SIZE to, bool keyed) {
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), to.cx, -to.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  WindowDc screen(nullptr);
  OwnedBitmap scaled(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  OwnedMemoryDc source(CreateCompatibleDC(screen.get())), target(CreateCompatibleDC(screen.get()));
  if (!scaled || !source || !target) return OwnedBitmap();
  {
    // The inner scope ends both selections before the bitmap is returned and the device contexts
    // go.
    SelectedObject usingLarge(source.get(), large);
    SelectedObject usingScaled(target.get(), scaled.get());
    // HALFTONE averages neighbouring pixels, which would blur a key colour into its surroundings;
    // COLORONCOLOR only drops pixels. Windows requires the brush origin to be set again after
    // HALFTONE.
    SetStretchBltMode(target.get(), keyed ? COLORONCOLOR : HALFTONE);
    SetBrushOrgEx(target.get(), 0, 0, nullptr);
    StretchBlt(target.get(), 0, 0, to.cx, to.cy, source.get(), 0, 0, from.cx, from.cy, SRCCOPY);
  }
  return scaled;
}
}  // namespace

int WindowDpi(HWND window) {
  // Looked up at run time, and only once, because older Windows versions lack the function.
  static const auto dpiForWindow = reinterpret_cast<DpiForWindowProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow && window)
    if (const UINT dpi = dpiForWindow(window)) return int(dpi);
  return GetDeviceCaps(WindowDc(nullptr).get(), LOGPIXELSY);
}

HBITMAP LoadScaledBitmap(const char* name, int dpi, bool keyed, const char* largeName) {
  OwnedBitmap drawn(LoadModuleBitmap(name));
  if (!drawn || dpi <= kDrawnDpi) return drawn.release();
  if (!largeName && IS_INTRESOURCE(name)) return drawn.release();
  OwnedBitmap large(LoadModuleBitmap(largeName ? largeName : LargeName(name).c_str()));
  if (!large) return drawn.release();
  const SIZE one = SizeOf(drawn.get()), two = SizeOf(large.get());
  // A 300 by 200 picture at 144 DPI should be 450 by 300, so its 600 by 400 drawing is scaled
  // down; at 192 DPI that drawing fits exactly and is returned.
  const SIZE wanted = {MulDiv(one.cx, dpi, kDrawnDpi), MulDiv(one.cy, dpi, kDrawnDpi)};
  // Never scaled up: from 200 % on, the large drawing as it is.
  if (wanted.cx >= two.cx || wanted.cy >= two.cy) return large.release();
  OwnedBitmap scaled = ScaledDown(large.get(), two, wanted, keyed);
  return scaled ? scaled.release() : drawn.release();
}

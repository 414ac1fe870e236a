#include "ToolbarPictures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "Application.h"
#include "Bitmap32.h"
#include "LanczosResampler.h"

namespace app {
namespace {
struct Drawn {
  int size;
  const wchar_t* name;
};

// Premultiplied pixels of a 32-bit bitmap resource, top row first.
TBitmap32 LoadPremultiplied(const wchar_t* name) {
  OwnedBitmap loaded(static_cast<HBITMAP>(LoadImageW(Instance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  DIBSECTION dib{};
  if (!loaded || !GetObjectW(loaded.get(), sizeof(dib), &dib) || dib.dsBm.bmBitsPixel != 32)
    throw std::runtime_error("Cannot load the toolbar's pictures.");
  const int w = dib.dsBm.bmWidth, h = dib.dsBm.bmHeight;
  TBitmap32 pixels(w, h);
  const auto* bits = static_cast<const TColor32*>(dib.dsBm.bmBits);
  const bool bottomUp = dib.dsBmih.biHeight > 0;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.ScanLine(y), bits + std::size_t(bottomUp ? h - 1 - y : y) * w, std::size_t(w) * 4);
  return pixels;
}

TColor32 Straight(TColor32 c) {
  const unsigned a = AlphaComponent(c);
  if (a == 0) return 0;
  auto part = [a](unsigned v) { return std::uint8_t(std::min(255u, (v * 255 + a / 2) / a)); };
  return Color32(part(RedComponent(c)), part(GreenComponent(c)), part(BlueComponent(c)), std::uint8_t(a));
}

TColor32 Premultiplied(TColor32 c) {
  const unsigned a = AlphaComponent(c);
  auto part = [a](unsigned v) { return std::uint8_t((v * a + 127) / 255); };
  return Color32(part(RedComponent(c)), part(GreenComponent(c)), part(BlueComponent(c)), std::uint8_t(a));
}

// Each `from` x `from` square of the strip scaled to `to` x `to` on its own,
// so that no picture bleeds into its neighbour.
TBitmap32 ScaledDown(const TBitmap32& strip, int from, int to, int count) {
  TBitmap32 out(to * count, to);
  for (int i = 0; i < count; ++i) {
    TBitmap32 one(from, from), small(to, to);
    for (int y = 0; y < from; ++y)
      for (int x = 0; x < from; ++x) one.SetPixel(x, y, Straight(strip.Pixel(i * from + x, y)));
    ResampleLanczos(one, small, 1);
    for (int y = 0; y < to; ++y)
      for (int x = 0; x < to; ++x) out.SetPixel(i * to + x, y, Premultiplied(small.Pixel(x, y)));
  }
  return out;
}

OwnedBitmap AsBitmap(const TBitmap32& pixels) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), pixels.Width(), -pixels.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) throw std::runtime_error("Cannot make the toolbar's pictures.");
  std::memcpy(bits, pixels.Bits(), pixels.ByteSize());
  return bitmap;
}

template <std::size_t N>
OwnedBitmap Picked(const Drawn (&drawn)[N], int size, int count) {
  const Drawn* pick = &drawn[N - 1];
  for (const Drawn& d : drawn)
    if (d.size >= size) {
      pick = &d;
      break;
    }
  if (pick->size == size || size > pick->size) {
    // Drawn for this size, or larger than the largest drawing: as drawn.
    return OwnedBitmap(
        static_cast<HBITMAP>(LoadImageW(Instance(), pick->name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  }
  return AsBitmap(ScaledDown(LoadPremultiplied(pick->name), pick->size, size, count));
}
}  // namespace

OwnedBitmap ToolbarPictures(int size, int count) {
  static const Drawn drawn[] = {{16, L"TOOLBARPICTURES16"},
                                {24, L"TOOLBARPICTURES24"},
                                {32, L"TOOLBARPICTURES"},
                                {48, L"TOOLBARPICTURES48"},
                                {64, L"TOOLBARPICTURES64"}};
  return Picked(drawn, size, count);
}

OwnedBitmap AppButtonPicture(int size) {
  static const Drawn drawn[] = {{45, L"APPBUTTON"}, {90, L"APPBUTTON90"}};
  return Picked(drawn, size, 1);
}
}  // namespace app

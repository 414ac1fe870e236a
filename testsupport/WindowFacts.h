// What tests read back from real windows: class, text, place in a parent.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT PlaceIn(HWND parent, HWND window);

// What the screen shows of a window's client area: rows top first, pixels as
// 0x00RRGGBB.
struct ClientShot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
ClientShot ShootClient(HWND window);

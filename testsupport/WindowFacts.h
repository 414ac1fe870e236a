// What tests read back from real windows: class, text, place in a parent.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT PlaceIn(HWND parent, HWND window);
// What a keyboard user meets in an open dialog: the id of the control that
// has the focus (once one has it), then the ids Tab visits from there until
// it comes round again. Empty when no control of the dialog takes the focus.
std::vector<int> TabOrderFromFocus(HWND dialog);

// The first window of the class among a window's descendants, depth first.
HWND FindDescendant(HWND parent, const wchar_t* className);
// Selects the file of this name in an open file dialog's list as a click
// would (the list may hide known extensions).
void SelectInFileList(HWND dialog, const wchar_t* name);

// What the screen shows of a window's client area: rows top first, pixels as
// 0x00RRGGBB.
struct ClientShot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
ClientShot ShootClient(HWND window);
// The same of a rectangle of the screen.
ClientShot ShootScreen(const RECT& area);

// Of a picture painted with its top left at `at` inside a one-pixel black
// frame, the pixels of the shot that differ from `want(x, y)` (0x00RRGGBB,
// picture coordinates): {in the picture, in the frame}.
struct WrongPixels {
  int picture = 0, frame = 0;
  bool operator==(const WrongPixels&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const WrongPixels& w) {
    return out << "{picture " << w.picture << ", frame " << w.frame << "}";
  }
};
WrongPixels WrongFramedPicture(const ClientShot& shot, POINT at, int width, int height,
                               const std::function<std::uint32_t(int x, int y)>& want);

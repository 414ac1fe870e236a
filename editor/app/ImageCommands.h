// The built-in image commands that change an image window's picture or make
// a new one: resize, rotate and paste.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "Bitmap32.h"

class TChildForm;

namespace app {
// Asks for the new size and resamples the window's image, recording it in
// the window's history; `refit` sizes the window to a changed image before
// it is drawn again.
void ResizeImage(HWND owner, TChildForm& child, const std::function<void()>& refit);
// Asks for the angle and turns the window's image, as ResizeImage does.
void RotateImage(HWND owner, TChildForm& child, const std::function<void()>& refit);
// The clipboard's picture, or a notice that there is none the editor can hold.
std::optional<TBitmap32> ClipboardImageOrNotice(HWND owner);
}  // namespace app

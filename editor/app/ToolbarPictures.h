// The toolbar's pictures and the application button at a screen's scale:
// drawn for 16, 24, 32, 48 and 64 pixels (the button for 45 and 90), each
// size taken as drawn where it is one of those, else the next larger one
// scaled down with a Lanczos filter; never scaled up.
#pragma once

#include <windows.h>

#include "OwnedHandles.h"

namespace app {
// A strip of `count` square pictures of `size` pixels, premultiplied BGRA.
OwnedBitmap ToolbarPictures(int size, int count);
// The circular application button, `size` pixels square.
OwnedBitmap AppButtonPicture(int size);
}  // namespace app

// Image exchange through the clipboard: the standard bitmap, which every
// program can paste, plus the private format "G32 Bitmap32 Alpha Channel"
// carrying each pixel's alpha, which the standard bitmap cannot hold.
#pragma once

#include <windows.h>

#include "Bitmap32.h"

namespace app {
inline constexpr const wchar_t* kAlphaChannelFormatName = L"G32 Bitmap32 Alpha Channel";

// Replaces the clipboard's contents with `bitmap` as a standard bitmap, then
// adds the alpha block: the pixel count (32-bit, little-endian), then one
// alpha byte per pixel, top row first. `owner` owns the clipboard's new
// contents. Every failure throws with the system's message; the clipboard
// is closed on every path.
void CopyBitmap32ToClipboard(const TBitmap32& bitmap, HWND owner);

// The private format's number, registered with the system at the first call.
UINT AlphaChannelFormat();

// True when the clipboard offers a standard bitmap (CF_BITMAP).
bool ClipboardHasBitmap();

// The clipboard's standard bitmap as an opaque image; throws with the
// system's message when it cannot be read.
TBitmap32 ReadClipboardBitmap(HWND owner);

// Throws the calling thread's last system error with the system's text for
// it; does nothing when that error is 0.
void RaiseLastError();
}  // namespace app

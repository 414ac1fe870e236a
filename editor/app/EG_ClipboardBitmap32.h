// Image exchange through the clipboard: the standard bitmap, which every
// program can paste, plus the private format "G32 Bitmap32 Alpha Channel"
// carrying each pixel's alpha, which the standard bitmap cannot hold, and
// the registered "PNG" format that other programs read and write with the
// alpha in it.
#pragma once

#include <windows.h>

#include <optional>

#include "Bitmap32.h"

namespace app {
inline constexpr const wchar_t* kAlphaChannelFormatName = L"G32 Bitmap32 Alpha Channel";
inline constexpr const wchar_t* kPngFormatName = L"PNG";

// Replaces the clipboard's contents with `bitmap` as a standard bitmap, then
// adds the alpha block (the pixel count, 32-bit little-endian, then one
// alpha byte per pixel, top row first) and the picture as a PNG file.
// `owner` owns the clipboard's new contents. Every failure throws with the
// system's message; the clipboard is closed on every path.
void CopyBitmap32ToClipboard(const TBitmap32& bitmap, HWND owner);

// The private format's number, registered with the system at the first call.
UINT AlphaChannelFormat();
// The number of the "PNG" format.
UINT PngFormat();

// The clipboard's picture: its PNG file where it offers one, else its
// standard bitmap, opaque unless the alpha block of the same copy is there.
// nullopt when it offers neither; throws when what it offers cannot be read
// or is not an image the editor can hold.
std::optional<TBitmap32> ReadClipboardImage(HWND owner);

// Throws the calling thread's last system error with the system's text for
// it; does nothing when that error is 0.
void RaiseLastError();
}  // namespace app

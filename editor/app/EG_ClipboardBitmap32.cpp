/*
 * Puts a 32-bit bitmap on the clipboard in three forms and reads a picture back. Copying opens the
 * clipboard twice: first to empty it and place the standard bitmap, then to add the alpha block
 * and the PNG beside it. Reading prefers the PNG and otherwise joins the standard bitmap with the
 * alpha block, if there is one. Handles stay with their owning wrappers until SetClipboardData
 * succeeds and are released to the system only then. Failed system calls end in an exception
 * carrying the thread's last error.
 */
#include "EG_ClipboardBitmap32.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "ClipboardAlpha.h"
#include "ImageFiles.h"
#include "ImageLimits.h"
#include "OwnedHandles.h"

namespace app {
namespace {
// Zero means not registered yet; the system does not give 0 to a registered format.
UINT gAlphaChannelFormat = 0;
UINT gPngFormat = 0;

// A failed call: the system's error, or a plain one where the system set none.
[[noreturn]] void Fail() {
  RaiseLastError();
  throw std::runtime_error("The clipboard could not be used.");
}

// A handle the call gave, or the reason why not.
template <class Owned>
Owned Checked(Owned owned) {
  // Tested at once, before another call can overwrite the last error that Fail reads.
  if (!owned) Fail();
  return owned;
}

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height means top row first: a bitmap 5 rows high gets -5. With a positive one the
  // picture would be upside down.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A device bitmap of the screen's format holding the pixels (alpha dropped).
HBITMAP ToDeviceBitmap(const TBitmap32& bitmap) {
  const WindowDc screen(nullptr);
  if (!screen) Fail();
  OwnedBitmap device = Checked(OwnedBitmap(CreateCompatibleBitmap(screen.get(), bitmap.Width(), bitmap.Height())));
  // SetDIBits returns the number of rows set, so an empty bitmap would look like a failure.
  if (!bitmap.Empty()) {
    const BITMAPINFO info = TopDown32(bitmap.Width(), bitmap.Height());
    if (!SetDIBits(screen.get(), device.get(), 0, UINT(bitmap.Height()), bitmap.Bits(), &info, DIB_RGB_COLORS)) Fail();
  }
  return device.release();
}

// Step one: the standard bitmap replaces whatever the clipboard held.
void PutStandardBitmap(const TBitmap32& bitmap, HWND owner) {
  // Built before the clipboard is opened, so a failure here leaves its old contents alone.
  OwnedBitmap device(ToDeviceBitmap(bitmap));
  OpenedClipboard clipboard(owner);
  if (!clipboard) Fail();
  // Emptying also makes `owner` the clipboard's owner, so it has to come before the data is set.
  if (!EmptyClipboard()) Fail();
  if (!SetClipboardData(CF_BITMAP, device.get())) Fail();
  device.release();  // the clipboard's now
  if (!clipboard.Close()) Fail();
}

// A copy of a clipboard block's bytes.
std::vector<std::uint8_t> BlockBytes(HANDLE handle) {
  if (!handle) Fail();
  const LockedGlobal<const std::uint8_t> bytes(handle);
  if (!bytes) Fail();
  // GlobalSize may exceed what the sender asked for, so the copy can end in extra bytes.
  return std::vector<std::uint8_t>(bytes.get(), bytes.get() + GlobalSize(handle));
}

// The image as a PNG file in a global memory block.
OwnedGlobal PngBlock(const TBitmap32& bitmap) {
  const std::vector<std::uint8_t> png = EncodePng(bitmap);
  // SetClipboardData expects memory allocated as moveable.
  OwnedGlobal block = Checked(OwnedGlobal(GlobalAlloc(GMEM_MOVEABLE, png.size())));
  const LockedGlobal<std::uint8_t> bytes(block.get());
  if (!bytes) Fail();
  std::memcpy(bytes.get(), png.data(), png.size());
  return block;
}

// The alpha block of the bitmap in a global memory block.
OwnedGlobal AlphaBlock(const TBitmap32& bitmap) {
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than an int holds.
  const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
  const std::optional<std::vector<std::uint8_t>> bytes =
      clipboard::AlphaBlock(std::span<const TColor32>(bitmap.Bits(), n));
  if (!bytes) throw std::runtime_error("The image has too many pixels for the clipboard.");
  OwnedGlobal block = Checked(OwnedGlobal(GlobalAlloc(GMEM_MOVEABLE, bytes->size())));
  const LockedGlobal<std::uint8_t> at(block.get());
  if (!at) Fail();
  std::memcpy(at.get(), bytes->data(), bytes->size());
  return block;
}
}  // namespace

void RaiseLastError() {
  // Read before anything else, as later calls may change it.
  const DWORD error = GetLastError();
  if (error == 0) return;
  OwnedLocal<wchar_t*> text;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(text.put()), 0, nullptr);
  // Without a system text the number is given, as in "System error 1234."; the line end that
  // system messages carry is cut below.
  std::wstring message = length ? std::wstring(text.get(), length) : L"System error " + std::to_wstring(error) + L".";
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) message.pop_back();
  throw std::runtime_error(Narrow(message));
}

UINT AlphaChannelFormat() {
  if (!gAlphaChannelFormat) {
    gAlphaChannelFormat = RegisterClipboardFormatW(kAlphaChannelFormatName);
    if (!gAlphaChannelFormat) Fail();
  }
  return gAlphaChannelFormat;
}

UINT PngFormat() {
  if (!gPngFormat) {
    gPngFormat = RegisterClipboardFormatW(kPngFormatName);
    if (!gPngFormat) Fail();
  }
  return gPngFormat;
}

void CopyBitmap32ToClipboard(const TBitmap32& bitmap, HWND owner) {
  // Encoded first, so the clipboard is not held open meanwhile.
  OwnedGlobal png = PngBlock(bitmap);
  PutStandardBitmap(bitmap, owner);
  // Opened again without emptying, so the bitmap stays beside the alpha.
  OpenedClipboard clipboard(nullptr);
  // A failure from here on leaves the standard bitmap already in place.
  if (!clipboard) Fail();
  OwnedGlobal block = AlphaBlock(bitmap);
  if (!SetClipboardData(AlphaChannelFormat(), block.get())) Fail();
  block.release();  // the clipboard's now
  if (!SetClipboardData(PngFormat(), png.get())) Fail();
  png.release();
  if (!clipboard.Close()) Fail();
}

std::optional<TBitmap32> ReadClipboardImage(HWND owner) {
  OpenedClipboard clipboard(owner);
  if (!clipboard) Fail();
  if (IsClipboardFormatAvailable(PngFormat())) {
    // The handle belongs to the clipboard, so its bytes are copied before closing. Decoding waits
    // until other programs can use the clipboard again.
    std::vector<std::uint8_t> png = BlockBytes(GetClipboardData(PngFormat()));
    if (!clipboard.Close()) Fail();
    return ReadImageBytes(png, L"the clipboard's PNG image");
  }
  if (!IsClipboardFormatAvailable(CF_BITMAP)) return std::nullopt;
  // Still the clipboard's bitmap: it is read here but never deleted.
  auto* handle = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!handle) Fail();
  BITMAP size{};
  if (!GetObjectW(handle, sizeof(size), &size)) Fail();
  // Checked before the image is allocated at that size.
  if (auto refusal = SizeRefusal(size.bmWidth, size.bmHeight))
    throw std::runtime_error(Narrow(texts::CannotOpen(L"the clipboard's bitmap", *refusal)));
  TBitmap32 image(size.bmWidth, size.bmHeight);
  if (!image.Empty()) {
    BITMAPINFO info = TopDown32(image.Width(), image.Height());
    const WindowDc screen(nullptr);
    if (!screen) Fail();
    // Converts whatever depth the bitmap has to 32-bit rows, top row first, the order the alpha
    // bytes use.
    if (!GetDIBits(screen.get(), handle, 0, UINT(image.Height()), image.Bits(), &info, DIB_RGB_COLORS)) Fail();
  }
  std::optional<std::vector<std::uint8_t>> alpha;
  if (IsClipboardFormatAvailable(AlphaChannelFormat()))
    alpha = clipboard::AlphaOf(BlockBytes(GetClipboardData(AlphaChannelFormat())),
                               std::uint64_t(image.Width()) * std::uint64_t(image.Height()));
  if (!clipboard.Close()) Fail();
  const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
  // A null pointer says that no alpha was found, and the picture then comes out opaque.
  clipboard::JoinAlpha(std::span<TColor32>(image.Bits(), n), alpha ? &*alpha : nullptr);
  image.Changed();
  return image;
}
}  // namespace app

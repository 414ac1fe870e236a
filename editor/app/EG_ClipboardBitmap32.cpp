#include "EG_ClipboardBitmap32.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "Application.h"
#include "OwnedHandles.h"

namespace app {
namespace {
UINT gAlphaChannelFormat = 0;

// A failed call: the system's error, or a plain one where the system set none.
[[noreturn]] void Fail() {
  RaiseLastError();
  throw std::runtime_error("The clipboard could not be used.");
}

// The open clipboard; Close reports a failure, the destructor only closes
// when an error is already on its way.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) {
    if (!OpenClipboard(owner)) Fail();
  }
  ~OpenClipboardScope() {
    if (FOpen) CloseClipboard();
  }
  void Close() {
    FOpen = false;
    if (!CloseClipboard()) Fail();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

 private:
  bool FOpen = true;
};

// A handle the call gave, or the reason why not.
template <class Owned>
Owned Checked(Owned owned) {
  if (!owned) Fail();
  return owned;
}

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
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
  if (!bitmap.Empty()) {
    const BITMAPINFO info = TopDown32(bitmap.Width(), bitmap.Height());
    if (!SetDIBits(screen.get(), device.get(), 0, UINT(bitmap.Height()), bitmap.Bits(), &info, DIB_RGB_COLORS)) Fail();
  }
  return device.release();
}

// Step one: the standard bitmap replaces whatever the clipboard held.
void PutStandardBitmap(const TBitmap32& bitmap, HWND owner) {
  OwnedBitmap device(ToDeviceBitmap(bitmap));
  OpenClipboardScope clipboard(owner);
  if (!EmptyClipboard()) Fail();
  if (!SetClipboardData(CF_BITMAP, device.get())) Fail();
  device.release();  // the clipboard's now
  clipboard.Close();
}

void WriteAlphaBlock(const TBitmap32& bitmap, HGLOBAL block) {
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  if (!bytes) Fail();
  const auto count = std::int32_t(std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()));
  const auto u = std::uint32_t(count);
  const unsigned char countBytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                       static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  std::memcpy(bytes, countBytes, 4);
  const TColor32* pixels = bitmap.Bits();
  for (std::int32_t i = 0; i < count; ++i) bytes[4 + i] = AlphaComponent(pixels[i]);
  // GlobalUnlock returns 0 both for a failure and for the last lock released;
  // only the error code tells them apart.
  SetLastError(0);
  if (!GlobalUnlock(block)) {
    const DWORD error = GetLastError();
    if (error != NO_ERROR && error != ERROR_INVALID_PARAMETER) RaiseLastError();
  }
}
}  // namespace

void RaiseLastError() {
  const DWORD error = GetLastError();
  if (error == 0) return;
  OwnedLocal<wchar_t*> text;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(text.put()), 0, nullptr);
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

void CopyBitmap32ToClipboard(const TBitmap32& bitmap, HWND owner) {
  PutStandardBitmap(bitmap, owner);
  // Opened again without emptying, so the bitmap stays beside the alpha.
  OpenClipboardScope clipboard(nullptr);
  OwnedGlobal block =
      Checked(OwnedGlobal(GlobalAlloc(GMEM_MOVEABLE, 4 + std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()))));
  WriteAlphaBlock(bitmap, block.get());
  if (!SetClipboardData(AlphaChannelFormat(), block.get())) Fail();
  block.release();  // the clipboard's now
  clipboard.Close();
}

bool ClipboardHasBitmap() { return IsClipboardFormatAvailable(CF_BITMAP) != 0; }

TBitmap32 ReadClipboardBitmap(HWND owner) {
  OpenClipboardScope clipboard(owner);
  auto* handle = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!handle) Fail();
  BITMAP size{};
  if (!GetObjectW(handle, sizeof(size), &size)) Fail();
  TBitmap32 image(size.bmWidth, size.bmHeight);
  if (!image.Empty()) {
    BITMAPINFO info = TopDown32(image.Width(), image.Height());
    const WindowDc screen(nullptr);
    if (!screen) Fail();
    if (!GetDIBits(screen.get(), handle, 0, UINT(image.Height()), image.Bits(), &info, DIB_RGB_COLORS)) Fail();
  }
  clipboard.Close();
  // A standard bitmap has no alpha: every pixel is opaque.
  TColor32* pixels = image.Bits();
  for (std::size_t i = 0, n = std::size_t(image.Width()) * std::size_t(image.Height()); i < n; ++i)
    pixels[i] |= 0xFF000000u;
  image.Changed();
  return image;
}
}  // namespace app

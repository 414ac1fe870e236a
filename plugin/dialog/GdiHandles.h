// Owners of the module's GDI, window-system and library handles: each
// releases its handle the way the system asks for it, on every path.
#pragma once

#include <windows.h>

#include <utility>

template <class H, auto Release>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(H h) : h_(h) {}
  OwnedHandle(OwnedHandle&& other) noexcept : h_(std::exchange(other.h_, H{})) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.h_, H{}));
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return h_ != H{}; }
  H release() { return std::exchange(h_, H{}); }
  void reset(H h = H{}) {
    if (h_) Release(h_);
    h_ = h;
  }

 private:
  H h_{};
};

namespace gdi_release {
inline void Brush(HBRUSH h) { DeleteObject(h); }
inline void Bitmap(HBITMAP h) { DeleteObject(h); }
inline void Font(HFONT h) { DeleteObject(h); }
inline void Region(HRGN h) { DeleteObject(h); }
inline void Dc(HDC h) { DeleteDC(h); }
inline void Icon(HICON h) { DestroyIcon(h); }
inline void Metafile(HENHMETAFILE h) { DeleteEnhMetaFile(h); }
inline void Library(HMODULE h) { FreeLibrary(h); }
}  // namespace gdi_release

using OwnedBrush = OwnedHandle<HBRUSH, gdi_release::Brush>;
using OwnedBitmap = OwnedHandle<HBITMAP, gdi_release::Bitmap>;
using OwnedFont = OwnedHandle<HFONT, gdi_release::Font>;
using OwnedRegion = OwnedHandle<HRGN, gdi_release::Region>;
using OwnedMemoryDc = OwnedHandle<HDC, gdi_release::Dc>;
using OwnedIcon = OwnedHandle<HICON, gdi_release::Icon>;
using OwnedMetafile = OwnedHandle<HENHMETAFILE, gdi_release::Metafile>;
using OwnedLibrary = OwnedHandle<HMODULE, gdi_release::Library>;

// A window's device context, given back with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context for a scope; the previous one
// goes back at its end.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (previous_) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A bitmap kept selected in its own memory context across calls (the
// dialog's background, a masked picture): it is put back and both are
// deleted together.
class MemoryPicture {
 public:
  MemoryPicture() = default;
  MemoryPicture(const MemoryPicture&) = delete;
  MemoryPicture& operator=(const MemoryPicture&) = delete;
  ~MemoryPicture() { Reset(); }

  // Takes the bitmap; false (and nothing kept) when no context can be made.
  bool Take(HBITMAP bitmap, HDC compatibleWith) {
    Reset();
    OwnedBitmap owned(bitmap);
    OwnedMemoryDc dc(CreateCompatibleDC(compatibleWith));
    if (!owned || !dc) return false;
    previous_ = SelectObject(dc.get(), owned.get());
    bitmap_ = std::move(owned);
    dc_ = std::move(dc);
    return true;
  }
  void Reset() {
    if (dc_ && previous_) SelectObject(dc_.get(), previous_);
    previous_ = nullptr;
    dc_.reset();
    bitmap_.reset();
  }
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  explicit operator bool() const { return static_cast<bool>(dc_); }

 private:
  OwnedBitmap bitmap_;
  OwnedMemoryDc dc_;
  HGDIOBJ previous_ = nullptr;
};

// Owners of the system's handles, shared by the editor, the filter module and
// the survey: each gives its handle back the way the system asks for it, on
// every path, a throw included. Move-only; nothing here allocates.
#pragma once

#include <windows.h>
#include <icm.h>
#include <objbase.h>

#include <utility>

template <class H>
constexpr H NoHandle() {
  return H{};
}
// Files and find searches fail with INVALID_HANDLE_VALUE, not null.
inline HANDLE NoFileHandle() { return INVALID_HANDLE_VALUE; }

template <class H, auto Release, auto Empty = &NoHandle<H>>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(H h) : h_(h) {}
  OwnedHandle(OwnedHandle&& other) noexcept : h_(std::exchange(other.h_, Empty())) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.h_, Empty()));
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return h_ != Empty() && h_ != H{}; }
  H release() { return std::exchange(h_, Empty()); }
  // The slot for a call that hands its new handle back through a pointer.
  H* put() {
    reset();
    return &h_;
  }
  void reset(H h = Empty()) {
    if (*this) Release(h_);
    h_ = h;
  }

 private:
  H h_ = Empty();
};

namespace handle_release {
inline void GdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void Dc(HDC h) { DeleteDC(h); }
inline void Icon(HICON h) { DestroyIcon(h); }
inline void Metafile(HENHMETAFILE h) { DeleteEnhMetaFile(h); }
inline void Library(HMODULE h) { FreeLibrary(h); }
inline void Menu(HMENU h) { DestroyMenu(h); }
inline void Accelerators(HACCEL h) { DestroyAcceleratorTable(h); }
inline void Hook(HHOOK h) { UnhookWindowsHookEx(h); }
inline void RegistryKey(HKEY h) { RegCloseKey(h); }
inline void Find(HANDLE h) { FindClose(h); }
inline void Kernel(HANDLE h) { CloseHandle(h); }
inline void Global(HGLOBAL h) { GlobalFree(h); }
inline void Local(void* p) { LocalFree(p); }
inline void ColourProfile(HPROFILE h) { CloseColorProfile(h); }
inline void ColourTransform(HTRANSFORM h) { DeleteColorTransform(h); }
}  // namespace handle_release

using OwnedBrush = OwnedHandle<HBRUSH, handle_release::GdiObject>;
using OwnedPen = OwnedHandle<HPEN, handle_release::GdiObject>;
using OwnedBitmap = OwnedHandle<HBITMAP, handle_release::GdiObject>;
using OwnedFont = OwnedHandle<HFONT, handle_release::GdiObject>;
using OwnedRegion = OwnedHandle<HRGN, handle_release::GdiObject>;
using OwnedMemoryDc = OwnedHandle<HDC, handle_release::Dc>;
using OwnedIcon = OwnedHandle<HICON, handle_release::Icon>;
using OwnedMetafile = OwnedHandle<HENHMETAFILE, handle_release::Metafile>;
using OwnedLibrary = OwnedHandle<HMODULE, handle_release::Library>;
using OwnedMenu = OwnedHandle<HMENU, handle_release::Menu>;
using OwnedAccelerators = OwnedHandle<HACCEL, handle_release::Accelerators>;
using OwnedHook = OwnedHandle<HHOOK, handle_release::Hook>;
using OwnedRegistryKey = OwnedHandle<HKEY, handle_release::RegistryKey>;
using OwnedFind = OwnedHandle<HANDLE, handle_release::Find, &NoFileHandle>;
using OwnedFile = OwnedHandle<HANDLE, handle_release::Kernel, &NoFileHandle>;
// Processes, threads, events: null when a call gives none.
using OwnedKernelObject = OwnedHandle<HANDLE, handle_release::Kernel>;
using OwnedGlobal = OwnedHandle<HGLOBAL, handle_release::Global>;
// The colour system's profiles and transforms (mscms).
using OwnedColourProfile = OwnedHandle<HPROFILE, handle_release::ColourProfile>;
using OwnedColourTransform = OwnedHandle<HTRANSFORM, handle_release::ColourTransform>;
// What the system allocated for the caller to free with LocalFree (formatted
// messages, split command lines).
template <class P>
using OwnedLocal = OwnedHandle<P, handle_release::Local>;

// A block of global memory locked for a scope; null when the lock fails.
template <class T = void>
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (data_) GlobalUnlock(block_);
  }
  T* get() const { return static_cast<T*>(data_); }
  explicit operator bool() const { return data_ != nullptr; }
  // Unlocks before the scope ends; false when the system refused, with its
  // reason in GetLastError. GlobalUnlock returns 0 both for a failure and
  // for the last lock released; only the error code tells them apart.
  bool Unlock() {
    if (!data_) return true;
    data_ = nullptr;
    SetLastError(0);
    if (GlobalUnlock(block_)) return true;
    const DWORD error = GetLastError();
    return error == NO_ERROR || error == ERROR_INVALID_PARAMETER;
  }

 private:
  HGLOBAL block_;
  void* data_;
};

// COM on this thread for a scope, with the apartment asked for; a thread
// where COM was already started in another apartment goes on with that one.
class ComApartment {
 public:
  explicit ComApartment(DWORD apartment) : started_(SUCCEEDED(CoInitializeEx(nullptr, apartment))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (started_) CoUninitialize();
  }

 private:
  bool started_;
};

// The clipboard opened for a scope; false when another program holds it.
// Close reports its failure, the destructor only closes.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  explicit operator bool() const { return open_; }
  bool Close() { return !std::exchange(open_, false) || CloseClipboard(); }

 private:
  bool open_;
};

// The process's error mode for a scope (SEM_FAILCRITICALERRORS: no box for a
// drive that is not ready); the previous mode comes back at its end.
class ErrorModeScope {
 public:
  explicit ErrorModeScope(UINT mode) : previous_(SetErrorMode(mode)) {}
  ErrorModeScope(const ErrorModeScope&) = delete;
  ErrorModeScope& operator=(const ErrorModeScope&) = delete;
  ~ErrorModeScope() { SetErrorMode(previous_); }

 private:
  UINT previous_;
};

// One reference to a COM object. `put` hands the slot to a creating call.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) reset(std::exchange(other.p_, nullptr));
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    reset();
    return &p_;
  }
  void reset(T* p = nullptr) {
    if (p_) p_->Release();
    p_ = p;
  }

 private:
  T* p_ = nullptr;
};

// A window's device context (of its client area, or of the whole window with
// its frame), given back with ReleaseDC.
enum class DcArea { Client, Whole };
class WindowDc {
 public:
  explicit WindowDc(HWND window, DcArea area = DcArea::Client)
      : window_(window), dc_(area == DcArea::Whole ? GetWindowDC(window) : GetDC(window)) {}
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

// One WM_PAINT's drawing: EndPaint runs however the drawing ends, so the
// window is validated and no further paint messages pile up behind a throw.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC dc() const { return dc_; }
  const RECT& dirty() const { return paint_.rcPaint; }
  const PAINTSTRUCT& info() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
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

// A bitmap kept selected in its own memory context across calls (a
// background, a masked picture, an off-screen frame): it is put back and
// both are deleted together.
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

// A window destroyed with its owner object. Its user data is cleared first,
// so the messages of the destruction reach no half-destroyed object.
class OwnedWindow {
 public:
  OwnedWindow() = default;
  explicit OwnedWindow(HWND window) : window_(window) {}
  OwnedWindow(OwnedWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
  OwnedWindow& operator=(OwnedWindow&& other) noexcept {
    if (this != &other) reset(std::exchange(other.window_, nullptr));
    return *this;
  }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  ~OwnedWindow() { reset(); }

  HWND get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }
  HWND release() { return std::exchange(window_, nullptr); }
  void reset(HWND window = nullptr) {
    if (window_ && IsWindow(window_)) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    window_ = window;
  }

 private:
  HWND window_ = nullptr;
};

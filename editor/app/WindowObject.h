// The object behind one of the editor's windows.
#pragma once

#include <windows.h>

#include "OwnedHandles.h"

namespace app {

namespace window_binding {
inline void* CreationParameter(LPARAM lp) {
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
  // An image window's object rides in the record of the workspace's creation request.
  if (create->dwExStyle & WS_EX_MDICHILD)
    return reinterpret_cast<void*>(static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams)->lParam);
  return create->lpCreateParams;
}
inline void Bind(HWND& member, HWND window) { member = window; }
inline void Bind(OwnedWindow& member, HWND window) { member.reset(window); }
inline void Unbind(HWND& member) { member = nullptr; }
inline void Unbind(OwnedWindow& member) { member.release(); }
}  // namespace window_binding

// For a window procedure: the object handed over as the creation parameter.
// It is kept in the window's user data, and the window in the object's
// `window` member (a plain handle when the window owns the object, an
// OwnedWindow when the object owns the window), from WM_NCCREATE until
// WM_NCDESTROY, which still reaches the object but finds both unbound;
// nullptr outside that span.
template <class T, class W>
T* WindowObject(HWND hwnd, UINT msg, LPARAM lp, W T::*window) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<T*>(window_binding::CreationParameter(lp));
    window_binding::Bind(self->*window, hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    window_binding::Unbind(self->*window);
  }
  return self;
}

}  // namespace app

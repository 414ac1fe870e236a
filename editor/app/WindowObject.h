// The object behind one of the editor's windows.
#pragma once

#include <windows.h>

namespace app {

// For a window procedure: the object handed over as the creation parameter,
// kept in the window's user data from WM_NCCREATE on (with its handle stored
// in the object's `handle` member); nullptr before that.
template <class T>
T* WindowObject(HWND hwnd, UINT msg, LPARAM lp, HWND T::*handle) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->*handle = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace app

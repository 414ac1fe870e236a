// Registration of the editor's own window classes.
#pragma once

#include <windows.h>

namespace app {

// What differs between the editor's window classes; the rest is common.
struct TWindowClass {
  const wchar_t* name = nullptr;
  WNDPROC procedure = nullptr;
  UINT style = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

// Registers the class in the editor's module unless it is there already.
void RegisterWindowClass(const TWindowClass& windowClass);

}  // namespace app
